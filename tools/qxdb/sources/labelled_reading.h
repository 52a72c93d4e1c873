// A document text in the labelled layout (labelled_layout.h) read back into
// the catalogue record it was written from, for export and convert.
//
//   line 1                 the title
//   "Label: value"         a field; lines that begin with kContinuationIndent
//                          continue it and are joined back with one blank
//   an empty line          the abstract follows, wrapped at kLayoutWidth
//   further lines          text lines as they stand
//
// Labels come in the order of kLayoutLabels: a label out of that order, or
// any other line, ends the fields, and that line and the rest are text lines.
// The abstract is the longest run of lines that a wrap at kLayoutWidth gives
// back (words between single blanks, each line full up to the next word), so
// that a line given as it stands behind it stays a line of its own.
//
// "Verfasser:" and "Herausgeber:" split at kNameSeparator; a list that ends
// with kMoreNames was cut short, and keeps that mark as its last name.
// "Quelle:" splits from its end at ", S. ", ", H. " and ", Jg. " (a part that
// stands first, with a digit, has no ", "); the rest is the journal.
// "Schlagwörter:" splits at kNameSeparator into the keywords as given.
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/reference.h"

namespace qxdb {

// lines: UTF-8, the title first. False when the text does not have the
// layout: its second line begins with no label, or "Typ:" names no type
// kTypeNames has. A text of its title alone has the layout.
bool ReadLabelledLayout(const std::vector<std::string>& lines, Reference& out);

// Whether a name list ended with kMoreNames: the names before it are the ones
// known, and more followed.
bool EndsCutShort(const std::vector<ReferenceField>& names);

}  // namespace qxdb
