// MEDLINE files as PubMed saves them (.nbib, .medline, or a .txt "PubMed"
// export), and the same tagged shape from other databases whose records
// carry no PMID.
//
// Each field is a line "TAG - value", the tag padded to four columns
// ("PMID- 12345", "TI  - A title"); a line indented by blanks (six, as
// PubMed writes them) continues the field before it. Records are separated
// by blank lines; a PMID line also starts a new record. Read:
//   title     TI; without it BTI (a book), then CTI (a collection)
//   authors   FAU ("Family, Given") where the record has them, else AU
//             ("Family GI"); CN (a group) after them
//   editors   FED, else ED
//   year      the first four digits of DP, else of DEP
//   journal   JT, else TA; a chapter's BTI when the title is TI
//   volume VI, issue IP, pages PG ("123-9" written out as "123-129")
//   publisher PB, place PL (not of a journal article: there it is the
//             journal's country), ISBN or ISSN: ISBN, else IS (without
//             "(Print)")
//   doi       the first LID or AID marked "[doi]", without the mark
//   abstract  AB
//   keywords  MH (a MeSH heading with its "*" marks and "/qualifiers" as
//             it stands: the keys leave out the marks and split at "/"),
//             OT; ";" also separates
//   language  LA
//   type      by PT: a chapter, book, conference, thesis, report, else a
//             journal article when there is a journal
// Other tags (PMID, OWN, STAT, MHDA, AD ...) are not taken.
//
// A line inside a record that is neither a field nor a continuation breaks
// the record: it is skipped, with its first line and the line at fault, and
// so is a record without a title. Text outside records is counted as
// skipped lines. In strict mode each of these stops the reading instead.
#pragma once

#include <string>

#include "qxdb/base/status.h"
#include "qxdb/sources/reference_sink.h"
#include "qxdb/sources/source_format.h"
#include "qxdb/sources/source_report.h"
#include "qxdb/sources/source_text.h"

namespace qxdb {

// Hands each reference to take as soon as its record ends.
Status ReadMedlineSource(const std::string& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report);
Status ReadMedlineSource(SourceText& text, const std::string& file, bool strict,
                         const ReferenceSink& take, SourceReport& report);

// A line that only a MEDLINE file has: a field whose tag has three or four
// characters ("PMID- 1", "FAU - Name", "OWN - NLM"); two-letter tags look
// like RIS.
bool IsMedlineMarkLine(const std::string& line);

}  // namespace qxdb
