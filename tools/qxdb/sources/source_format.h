// A format of source files, as a row of the table of formats
// (format_table.cpp): its name for --format, the extensions that mean it,
// the line that tells it in a file whose extension says nothing, and its
// reader. A new format is a file of its own with these functions, and a row.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"
#include "qxdb/sources/reference_document.h"
#include "qxdb/sources/reference_keys.h"
#include "qxdb/sources/source_document.h"
#include "qxdb/sources/source_encoding.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

struct SourceFormat;

struct SourceOptions {
  SourceEncoding encoding = SourceEncoding::kUtf8;
  const SourceFormat* format = nullptr;  // otherwise by the file's extension or content
  bool strict = false;                   // stop at the first problem
  TextFields fields;
  KeySources keys;
  bool titleKeys = false;  // documents without keywords are keyed by their title words
  // Whether a BibTeX file names "crossref" or "xdata" (BibtexLendingWords),
  // when the file was looked through before it is read.
  std::optional<bool> bibtexLends;
};

// Takes each document a reader yields, in order, with the record it was made
// of (for the keys of its fields, the language of its title, and whether it
// brings its text whole); an error stops the reading.
using ReadDocumentSink = std::function<Status(SourceDocument& d, const Reference& r)>;

// text: the file's contents as UTF-8, read as the reader goes; file: its
// name for origins and messages. Counts the file, its records and what it
// skipped in report.
using SourceReader = Status (*)(SourceText& text, const std::string& file,
                                const SourceOptions& options, const ReadDocumentSink& take,
                                SourceReport& report);

struct SourceFormat {
  std::string_view name;                         // --format NAME
  std::string_view title;                        // in messages: "RIS"
  std::span<const std::string_view> extensions;  // lower case, without the dot
  // A line of the file that only this format has: what it looks like for
  // messages, and whether line (as it stands) is one.
  std::string_view mark;
  bool (*isMarkLine)(const std::string& line) = nullptr;
  SourceReader read = nullptr;
};

// The references of a file as documents with the chosen text fields, each
// handed to take with its reference.
Status TakeReferences(const std::vector<Reference>& references, const TextFields& fields,
                      const ReadDocumentSink& take);

}  // namespace qxdb
