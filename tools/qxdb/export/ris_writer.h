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
#include "qxdb/export/export_record.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {

// keys: code page 437.
std::string RisRecordOf(const CurrentDocument& document, const std::vector<std::string>& keys);

// A record in UTF-8. A text without the layout gives the record above; one
// in the layout gives its fields:
//
//   TY  - JOUR, BOOK, CHAP, CONF, THES, RPRT, ELEC by "Typ:"; GEN without it
//   ID  - 17
//   TI  - the title
//   AU  - each author, "Family, Given"; "et al." when the list was cut short
//   A2  - each editor, the same way
//   PY  - "Jahr:"
//   T2  - the journal or book of "Quelle:"; VL, IS its volume and issue;
//   SP  - the first page, EP the last (a range "45-67" gives SP 45, EP 67)
//   PB, CY, SN, DO, UR, LA   publisher, place, ISBN/ISSN, DOI, URL, language
//   KW  - each keyword as given
//   AB  - the abstract
//   U1  - each line behind the layout's, as it stands
//   N1  - deleted (status D) when the change register marks it deleted
//   ER  -
//
// A value never holds a line end, so no value can start a tag line.
std::string RisRecord(const ExportRecord& record);

// Whether the change register marks the document deleted ("D", or "I": added,
// then deleted).
bool IsDeleted(const CurrentDocument& document);

}  // namespace qxdb
