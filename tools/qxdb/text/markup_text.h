// Text of exported fields that still carries web markup: HTML entities
// ("&lt;", "&amp;", "&#8211;") that the exporter wrote instead of the
// characters, and the inline tags of rich text ("<i>", "<sup>", "<jats:p>").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qxdb {

// The character an entity names, by what stands between its "&" and ";"
// ("#233", "#xE9", "eacute"): numeric references and the named entities of
// HTML (libxml2's table); false for a name HTML lacks, NUL, a surrogate or a
// number beyond U+10FFFF.
bool EntityCodePoint(std::string_view name, uint32_t& cp);

// Every entity that names a character becomes that character: "&#NNN;",
// "&#xHH;" and the named entities of HTML. Anything else ("&", "AT&T",
// "&unknown;", "&#0;", a code point outside Unicode) stays as it stands.
std::string DecodeHtmlEntities(std::string_view text);

// The text without the inline tags of rich text: <i>, <b>, <em>, <strong>,
// <u>, <sup>, <sub>, <sc>, <span ...>, <p>, <br/>, <italic>, <bold> and any
// tag of the jats: or mml: namespaces, opening or closing. Other angle
// brackets ("p < 0.05", "<unknown>") stay.
std::string DropInlineTags(std::string_view text);

// Line ends, tabs and runs of blanks become one blank; the ends are trimmed.
std::string CollapseBlanks(std::string_view text);

}  // namespace qxdb
