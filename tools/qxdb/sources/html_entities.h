// Character references of HTML and XML in the fields of a record, as journal
// databases export them ("&lt;i&gt;", "&amp;", "&#8211;", "&#x2013;",
// "&eacute;").
//
// Decoded: decimal and hexadecimal references to any character but NUL,
// surrogates and what lies beyond U+10FFFF; the five of XML (amp, lt, gt,
// quot, apos); the named references of HTML for Latin-1 (nbsp ... yuml), the
// Greek letters (Alpha ... omega), and the common punctuation, symbols and
// letters beyond Latin-1 (ndash, mdash, hellip, lsquo, rdquo, bull, trade,
// euro, minus, le, ge, OElig, scaron, ...). A reference to a control
// character (the "&#xD;" that ends lines in XML exports) gives a blank, since
// a field is a line. A reference must end with ";"; anything else,
// an unknown name included, stays as it stands. One pass: "&amp;lt;" gives
// "&lt;".
#pragma once

#include <string>
#include <vector>

#include "qxdb/sources/reference.h"

namespace qxdb {

std::string DecodeHtmlEntities(const std::string& text);

// The items of a list as SplitItems (text_lines.h) gives them, but never
// split at the ";" that ends a character reference: "Erschlie&szlig;ung"
// stays one keyword until it is decoded.
std::vector<std::string> SplitItemsKeepingReferences(const std::string& s,
                                                     const std::string& separators);

// Whether s holds c outside the ";" that end character references.
bool HoldsOutsideReferences(const std::string& s, char c);

// Every field of the record but its text lines as they stand (those are a
// document's own text, and a record that brings its text whole is left as
// it is).
void DecodeReferenceEntities(Reference& r);

}  // namespace qxdb
