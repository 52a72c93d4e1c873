#include "search/term_evaluation.h"

#include <string_view>

#include "search/index_reader.h"
#include "search/synonym_expansion.h"
#include "search/wildcard_match.h"
#include "storage/command_codes.h"

namespace qx {

void EvaluateSearchValue(TermEvaluation& e, const SearchValue& value, bool synonymSearch) {
  e.hits.column = 0;
  const std::string_view whole(value.text.data(), value.length);
  const std::string_view prefix = whole.substr(0, value.literalPrefixLength);
  if (!DescendToLeaf(e.st, e.index, prefix)) return;
  if (ScanToKey(e.st, e.index, prefix) == kValueGreater) return;
  const PreparedPattern pattern = PreparePattern(whole);
  const bool wildcard = value.HasWildcard();
  while (true) {
    const std::string_view key = CurrentKey(e.index.scan);
    const bool match = MatchPattern(pattern, key);
    const bool goesOn = match || (wildcard && (prefix.empty() || key.starts_with(prefix)));
    // Only taking an entry and the step to the next one read further.
    if (match) {
      ProcessEntry(e, synonymSearch);
      if (e.st.fatalFlag) return;
    }
    // The walk steps on behind every key it takes, also behind the one that
    // ends it, so that its reads (and a failing one) are the same whatever
    // the key.
    if (!NextEntry(e.st, e.index) || !OnLeaf(e.index.scan) || !goesOn) return;
  }
}

void ProcessEntry(TermEvaluation& e, bool synonyms) {
  const uint8_t kind = e.index.scan.entry.kind;
  if (kind == indexfmt::kEntryDocuments) {
    CollectDocuments(e);
  } else if (synonyms && (kind == indexfmt::kEntryMainSynonym || kind == indexfmt::kEntrySynonym)) {
    ExpandSynonym(e);
  }
}

void CollectDocuments(TermEvaluation& e) {
  ResultBitmap& bitmap = e.bitmap;
  const bool remove = e.command == kCmdNicht;
  const bool whole =
      ForEachDocumentPart(e.st, e.index, [&bitmap, remove](const uint8_t* words, size_t count) {
        bitmap.found = true;
        if (remove) {
          RemoveListDocuments(bitmap, words, count);
        } else {
          AddListDocuments(bitmap, words, count);
        }
      });
  if (!whole || e.st.fatalFlag) return;
  ShowHit(*e.st.console, e.hits, CurrentKey(e.index.scan), e.index.scan.entry.documentCount);
}

}  // namespace qx
