// The expansion of a synonym group during a search with synonym search on.
#pragma once

#include "search/term_evaluation.h"

namespace qx {

inline constexpr const char* kNoMainSynonymMessage = "Programmfehler. Kein Haupt-Synonym";

// The scan stands on a main synonym entry (kind 2) or a synonym entry (kind
// 3) of the word S. A synonym entry first takes its main synonym M (its first
// entry, without synonyms) and finds M's main synonym entry as that first
// entry or the one behind it; when there is none, the hit list gets
// "Programmfehler. Kein Haupt-Synonym" and the group is not expanded; so
// it does after the report of a scan for M that ended in a failed read. Then
// every name of the group but S is looked up and its first entry taken
// without synonyms, so an expansion never starts another. The group's parts
// are read into a buffer of their own, so that the lookups can use the scan.
// Afterwards the scan stands on S's entry again, unless a report ended the
// evaluation.
void ExpandSynonym(TermEvaluation& e);

}  // namespace qx
