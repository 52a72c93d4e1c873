// The labelled text of a catalogue record, as qxdb build writes it into a
// document (the layout is in labelled_layout.h):
//
//   Die Stadtbibliothek im Wandel
//   Verfasser: Neubauer, Karin; Hofmann, Clemens
//   Jahr: 1998
//   Quelle: Ärztliche Praxisblätter, Jg. 12, H. 3, S. 45-67
//   Typ: Zeitschriftenartikel
//   Schlagwörter: Bibliothek; Stadtgeschichte
//
//   Die Verfasser beschreiben ...
//
// Only the fields chosen for the text and present in the record get a line.
// Blanks, tabs and line ends inside a field become one blank, so that a
// wrapped line reads back into the field it came from. A name list longer
// than kMaxShownNames, or one the source ends with "et al." or "others", ends
// with "u. a.". The title is line 1 as it stands, never wrapped: the display
// shows it behind the document number and the title list shows line 1 alone,
// so a second title line would read as the first line of the text.
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/reference.h"
#include "qxdb/sources/reference_document.h"

namespace qxdb {

// Every line of the text, the title first.
std::vector<std::string> LabelledLines(const Reference& r, const TextFields& fields);

// The same with the source line each came from (the record's first line when
// a field has none).
struct PlacedLine {
  std::string text;
  int line = 0;
};
std::vector<PlacedLine> PlacedLabelledLines(const Reference& r, const TextFields& fields);

// A name that marks a list the source cut short ("et al.", "others", "u. a.").
bool IsMoreNamesMark(const std::string& name);

// label + value in lines of at most kLayoutWidth characters, broken at blanks:
// every line after the first begins with kContinuationIndent. A word longer
// than a line stands alone on its line, whole.
std::vector<std::string> WrapLabelled(const std::string& label, const std::string& value);

}  // namespace qxdb
