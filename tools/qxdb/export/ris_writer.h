// A document of a database as a RIS record, in UTF-8, which qxdb build reads
// back into the same title, text lines and keys:
//
//   TY  - GEN
//   ID  - 17                 the document's number in the database
//   TI  - <the first line of its text>
//   U1  - <each further line as it stands; an empty line gives "U1  - ">
//   KW  - <each key of the document in INV.QX0, ascending>
//   N1  - deleted (status D) only when the change register marks it deleted
//   ER  -
//
// and an empty line. A text's lines end at CR LF, and also at a CR or an LF
// alone, so that no line end of the text can start a line of the file.
#pragma once

#include <string>
#include <vector>

#include "qxdb/database/current_documents.h"

namespace qxdb {

// The lines of a code page 437 text, split as above; a line end at the end
// of the text starts no further line.
std::vector<std::string> LinesOfText(const std::string& text);

// keys: code page 437.
std::string RisRecordOf(const CurrentDocument& document, const std::vector<std::string>& keys);

// Whether the change register marks the document deleted ("D", or "I": added,
// then deleted).
bool IsDeleted(const CurrentDocument& document);

}  // namespace qxdb
