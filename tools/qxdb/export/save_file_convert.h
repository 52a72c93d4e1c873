// qxdb convert SAVEFILE --text|--ris|--bibtex|--csl-json: a save file of
// ABSP (save_file_items.h) as UTF-8 text, or its documents as records
// (export_record.h) for a reference manager.
//
// --text gives the content as it stands, code page 437 in UTF-8, each line
// ended by an LF; a separator stays at the start of its line (a form feed
// is U+000C). The records come from the items, numbered from 1 in the order
// of the file (the typed text before the documents is an item too); a file
// without separators is taken apart at the labelled layout, or with
// titlesOnly at its lines, each a title.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/export/export_record.h"

namespace qxdb {

struct ConvertOptions {
  std::optional<RecordFormat> format;  // none: text
  std::string separator = "\x0C";      // code page 437; empty: the documents are not separated
  bool titlesOnly = false;             // each line is a document of its title alone
};

struct ConvertSummary {
  size_t records = 0;  // records written (0 for text)
  size_t lines = 0;    // lines of text written
  bool separated = false;
  std::vector<std::string> warnings;
};

// bytes: the whole save file.
Status ConvertSaveFile(const std::string& bytes, const ConvertOptions& options, std::ostream& out,
                       ConvertSummary& summary);

// The save file at input (a regular file, no link, at most
// kMostSaveFileBytes) to out, or with outPath to that file, which appears
// only whole. An outPath that is the input, or that lies inside a database
// directory (one holding QXSYS.COM, above the output or above the input, and
// its drive directories, by any name or link), is refused.
Status ConvertSaveFileAt(const std::string& input, const ConvertOptions& options,
                         const std::string* outPath, std::ostream& out, ConvertSummary& summary);

}  // namespace qxdb
