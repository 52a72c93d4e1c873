// The evaluation of a search value: every keyword entry of the index that the
// value matches (wildcards "*" and "?", synonym groups when synonym search is
// on) gives its documents to the result bitmap, or takes them out of it for
// NICHT, and is shown in the hit list as it is taken.
//
//   ResultBitmap bitmap;                       // cleared (NICHT: preloaded)
//   TermEvaluation e{st, index, bitmap, command, {}};
//   EvaluateSearchValue(e, value, synonymSearch);
//   // bitmap.found: documents were taken; the hit list's last line is open
#pragma once

#include <cstdint>

#include "search/hit_list.h"
#include "search/index_file.h"
#include "search/result_bitmap.h"
#include "storage/search_value.h"
#include "storage/storage.h"

namespace qx {

struct TermEvaluation {
  Storage& st;
  IndexFile& index;
  ResultBitmap& bitmap;
  uint8_t command = 0;  // NICHT removes the documents it meets
  HitList hits;
  // Where the hits are gathered while EvaluateSearchValue runs; without it
  // they go to the console one by one.
  HitPieces* pieces = nullptr;
};

// Walks the keys from the value's literal prefix on: a value without a
// wildcard takes the consecutive entries of its own key, one with a wildcard
// every key that begins with the prefix and matches the whole value. Ends at
// once on a report (fatal).
void EvaluateSearchValue(TermEvaluation& e, const SearchValue& value, bool synonymSearch);

// The keyword entry the scan stands on, by its kind: 0 gives its documents,
// 2 and 3 are expanded to their synonym group when synonyms are on, every
// other entry is passed over.
void ProcessEntry(TermEvaluation& e, bool synonyms);

// Every document of the current kind-0 entry into the bitmap (out of it for
// NICHT), then the entry in the hit list with the count of its last part,
// on which the scan then stands. A list cut short by a report shows no hit.
void CollectDocuments(TermEvaluation& e);

}  // namespace qx
