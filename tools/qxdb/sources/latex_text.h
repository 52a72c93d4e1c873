// The text of a BibTeX value written with LaTeX markup, as UTF-8.
//
// Accents become the accented letters ({\"o}, \"{o}, \"o → ö; \'e → é;
// \v{z} → ž; \c{c} → ç; \k{a} → ą; \H{o} → ő; \r{a} → å; \u{g} → ğ; \={a},
// \.{z}, \~{n}, \^{o}, \`{a}, \d{s}, \b{t}), as do the letter commands (\ss
// ß, \o ø, \O Ø, \aa å, \AA Å, \ae æ, \AE Æ, \oe œ, \OE Œ, \l ł, \L Ł, \i ı
// as the base of an accent i), escaped characters (\& \% \$ \# \_ \{ \}),
// \textbackslash, \textasciigrave, \textasciitilde, \textasciicircum,
// \textbraceleft and \textbraceright,
// dashes (-- –, --- —), quotes (`` “, '' ”), ~ a blank, the Greek letters
// and common symbols of math mode ($\beta$ β, \pm ±, \leq ≤); text commands
// (\emph, \textit, \textbf, ...) and unknown commands leave their argument,
// braces and $ are dropped, and runs of blanks and line ends become one blank.
// A backslash before a character outside ASCII is dropped, the character kept.
#pragma once

#include <string>

namespace qxdb {

std::string LatexToText(const std::string& latex);

}  // namespace qxdb
