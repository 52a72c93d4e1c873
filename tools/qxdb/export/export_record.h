// One document as qxdb export and qxdb convert write it, in any of the
// record formats (RIS, BibTeX, CSL-JSON), and the choice of the format.
//
// A text in the labelled layout (labelled_reading.h) is written as the
// catalogue record it was built from, with its keywords as the
// "Schlagwörter:" line gives them. Any other text, and a text of its title
// alone, is written as its title and its lines as they stand, with the keys
// it is found by: so a database built from such a record comes back with the
// same text and keys.
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/reference.h"

namespace qxdb {

enum class RecordFormat { kRis, kBibtex, kCslJson };

struct ExportRecord {
  std::string id;         // the document's number; in convert the document's place in the file
  bool labelled = false;  // reference holds the fields; otherwise its title and text lines only
  Reference reference;    // UTF-8
  std::vector<std::string> keys;  // UTF-8; written for a text without the layout
  std::string status;             // "deleted (status D)", or empty for a document in force
};

// lines: the text in UTF-8, its title first.
ExportRecord RecordOfText(std::string id, const std::vector<std::string>& lines,
                          std::vector<std::string> keys, std::string status);

// "RIS", "BibTeX", "CSL-JSON".
const char* FormatName(RecordFormat format);

// What stands before the first record, each record, and what ends the file.
std::string RecordsBegin(RecordFormat format);
std::string RecordText(RecordFormat format, const ExportRecord& record, bool first);
std::string RecordsEnd(RecordFormat format);

}  // namespace qxdb
