// What the readers of outside text must hand on, whatever a file held. Each
// check says on stderr what broke and returns false.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference.h"

namespace qxfuzz {

// Writes "broken: what" to stderr; returns false.
bool Broken(const std::string& what);

// The lines a text has for a reader that counts its line ends (LF, CR LF
// and CR alone): one more than their number.
size_t LinesOf(const std::string& text);

// Every reference has a title; its authors and keywords are trimmed and not
// empty; its year is four digits or nothing; every line it names lies in
// the text; no field is longer than `longest` bytes. The document made of
// it shows that title and gives each line an origin in the text.
bool ReferencesSound(const std::vector<qxdb::Reference>& references, const std::string& text,
                     size_t longest);

// The same references, field by field with their lines.
bool SameReferences(const std::vector<qxdb::Reference>& a, const std::vector<qxdb::Reference>& b);

// A refusal names the file and a line of the text: "FILE:LINE: what".
bool NamesALine(const qxdb::Status& st, const std::string& file, size_t lines);

}  // namespace qxfuzz
