// A title for a record that has none of its own but still says something,
// so that a record of an abstract, a note or keywords alone is kept.
//
// The first of these that the record holds stands in, behind the mark
// "[ohne Titel] " so that the reader of the title list sees that it is no
// title:
//   1. the first words of the abstract,
//   2. the first words of the note (RIS N1, BibTeX note or annote),
//   3. the keywords, the first three joined by "; ",
//   4. the source: the journal or book with volume, issue and pages
//      ("Bibliotheksdienst 21 (4), 3-9"),
//   5. the DOI ("doi:10.1000/xyz"),
//   6. the URL.
// First words are whole words up to 60 bytes, with " ..." (U+2026) when more
// follows. The title takes the line of the field it comes from, and the
// record is marked (Reference::titleStandsIn) so that the stand-in gives no
// title keys: "OHNE" and "TITEL" would find every such record. A record
// with none of them holds nothing usable (authors, a year or a type alone
// find nothing a user could recognise) and is skipped with kNothingUsable.
#pragma once

#include <string>

#include "qxdb/sources/reference.h"

namespace qxdb {

inline constexpr char kStandInMark[] = "[ohne Titel] ";
inline constexpr char kNothingUsable[] =
    "without title and nothing to stand in for it (no abstract, note, keywords, source, DOI or "
    "URL)";

// Gives r, whose title is empty, the stand-in title; false when r holds
// nothing that could stand in.
bool GiveStandInTitle(Reference& r, const ReferenceField& note = {});

}  // namespace qxdb
