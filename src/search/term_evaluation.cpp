#include "search/term_evaluation.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "search/index_reader.h"
#include "search/synonym_expansion.h"
#include "search/wildcard_match.h"
#include "storage/command_codes.h"

namespace qx {

namespace {

// The hit pieces stand in for the console while the walk runs.
class PiecesStandIn {
 public:
  PiecesStandIn(TermEvaluation& e, HitPieces& pieces) : e_(e), console_(e.st.console) {
    e.st.console = &pieces;
    e.pieces = &pieces;
  }
  ~PiecesStandIn() {
    e_.st.console = console_;
    e_.pieces = nullptr;
  }
  PiecesStandIn(const PiecesStandIn&) = delete;
  PiecesStandIn& operator=(const PiecesStandIn&) = delete;

 private:
  TermEvaluation& e_;
  Console* console_;
};

void Walk(TermEvaluation& e, const SearchValue& value, bool synonymSearch);
void TakeShortEntriesBehind(TermEvaluation& e);

}  // namespace

void EvaluateSearchValue(TermEvaluation& e, const SearchValue& value, bool synonymSearch) {
  // The pieces are sent when they go out of use, after the stand-in.
  HitPieces pieces(*e.st.console);
  const PiecesStandIn standIn(e, pieces);
  Walk(e, value, synonymSearch);
}

namespace {

void Walk(TermEvaluation& e, const SearchValue& value, bool synonymSearch) {
  e.hits.column = 0;
  const std::string_view whole(value.text.data(), value.length);
  const std::string_view prefix = whole.substr(0, value.literalPrefixLength);
  if (!DescendToLeaf(e.st, e.index, prefix)) return;
  if (ScanToKey(e.st, e.index, prefix) == kValueGreater) return;
  const PreparedPattern pattern = PreparePattern(whole);
  const bool wildcard = value.HasWildcard();
  // A pattern of the literal prefix and stars alone takes every key of the
  // walk, which has none to pass over.
  const bool takesEveryKey =
      pattern.hasStar && pattern.onlyStars && pattern.tail.empty() && pattern.head == prefix;
  // Without a prefix, such a pattern matches every key there is.
  const bool matchesEveryKey = takesEveryKey && prefix.empty();
  // A pattern of stars and a fixed end without "?" ("*XYZ") passes over
  // every key that does not end in its end, and nothing else: the key's
  // last characters alone decide, the last one first.
  const bool fixedEndOnly = pattern.hasStar && pattern.head.empty() && pattern.onlyStars &&
                            pattern.lastFixed && pattern.tail.find('?') == std::string_view::npos;
  const std::string_view fixedEnd = pattern.tail;
  const auto lacksFixedEnd = [fixedEnd](std::string_view key) {
    const size_t n = fixedEnd.size();
    if (key.size() < n || key.back() != fixedEnd.back()) return true;
    const char* keyEnd = key.data() + key.size() - n;
    for (size_t i = n - 1; i-- > 0;) {
      if (keyEnd[i] != fixedEnd[i]) return true;
    }
    return false;
  };
  // An end of up to eight characters is compared with the eight bytes that
  // end where a passed key ends (NextEntryPassing lets them be read), masked
  // to the end's length, in one step: a branch per key that a walk over
  // keys ending in all manner of letters could not foretell is left out.
  const size_t endLength = fixedEnd.size();
  const bool shortFixedEnd = endLength >= 1 && endLength <= 8;
  uint64_t endWord = 0;
  uint64_t endMask = 0;
  if (shortFixedEnd) {
    unsigned char bytes[8] = {};
    unsigned char mask[8] = {};
    for (size_t i = 0; i < endLength; ++i) {
      bytes[8 - endLength + i] = static_cast<unsigned char>(fixedEnd[i]);
      mask[8 - endLength + i] = 0xFF;
    }
    std::memcpy(&endWord, bytes, 8);
    std::memcpy(&endMask, mask, 8);
  }
  const auto lacksShortFixedEnd = [endLength, endWord, endMask](std::string_view passed) -> bool {
    uint64_t last = 0;
    std::memcpy(&last, passed.data() + passed.size() - 8, 8);
    // Both tests are made, without a branch between them.
    return static_cast<unsigned>(passed.size() < endLength) |
           static_cast<unsigned>(((last ^ endWord) & endMask) != 0);
  };
  // A walk that takes every key of the index, gathering its hits, takes the
  // common entries behind each one a block at a time.
  const bool takesInRuns = matchesEveryKey && e.pieces != nullptr && e.command != kCmdNicht;
  // Whether the walk goes on behind a key it does not take.
  const auto goesOnBehind = [&](std::string_view key) {
    return wildcard && (prefix.empty() || key.starts_with(prefix));
  };
  // What the walk foresees of the block behind the one it passes over.
  PassedAhead ahead;
  while (true) {
    const std::string_view key = CurrentKey(e.index.scan);
    const bool match = matchesEveryKey || MatchPattern(pattern, key);
    const bool goesOn = match || goesOnBehind(key);
    // Only taking an entry and the step to the next one read further.
    if (match) {
      ProcessEntry(e, synonymSearch);
      if (e.st.fatalFlag) return;
    }
    // The walk steps on behind every key it takes, also behind the one that
    // ends it, so that its reads (and a failing one) are the same whatever
    // the key. Keys it neither takes nor ends at are passed over with only
    // their frames decoded.
    if (!goesOn) {
      NextEntry(e.st, e.index);
      return;
    }
    bool stepped = false;
    if (takesEveryKey) {
      if (takesInRuns) TakeShortEntriesBehind(e);
      stepped = NextEntry(e.st, e.index);
    } else if (fixedEndOnly && shortFixedEnd) {
      stepped = NextEntryPassing(e.st, e.index, lacksShortFixedEnd, ahead);
    } else if (fixedEndOnly) {
      stepped = NextEntryPassing(e.st, e.index, lacksFixedEnd, ahead);
    } else {
      stepped = NextEntryPassing(
          e.st, e.index,
          [&](std::string_view passed) {
            return !MatchPattern(pattern, passed) && goesOnBehind(passed);
          },
          ahead);
    }
    if (!stepped || !OnLeaf(e.index.scan)) return;
  }
}

static_assert(indexfmt::kMaxKeyLength <= kKeyPiece, "every key fits the short hit's key piece");

// The entries behind the current one in its leaf block, as long as each is
// a keyword entry of one part and one to four documents that the checks
// accept: each is taken as CollectDocuments takes it, without the scan
// standing on it, and the scan is left on the last one taken (as if it had
// stepped there entry by entry). The first other entry, a refused one or
// the end of the block is left to NextEntry, which reads and reports as it
// does for every entry.
void TakeShortEntriesBehind(TermEvaluation& e) {
  namespace ix = indexfmt;
  IndexScan& s = e.index.scan;
  if (!OnLeaf(s)) return;
  const uint8_t* block = s.block.data();
  const uint8_t* blockEnd = block + s.block.size();
  const uint16_t used = s.endPosition;
  ResultBitmap& bitmap = e.bitmap;
  HitPieces& pieces = *e.pieces;
  size_t position = s.entry.next;
  size_t taken = 0;  // the position of the last entry taken
  while (position <= used) {
    uint8_t keyLength = 0;
    size_t next = 0;
    if (!KeywordFrameFits(block, used, position, keyLength, next)) break;
    const size_t afterKey = position + keyLength + 1;
    const uint8_t* fields = block + ix::PositionOffset(afterKey);
    const auto word = [fields](size_t at) {
      return static_cast<uint16_t>((fields[at] << 8) | fields[at + 1]);
    };
    uint64_t four = 0;
    const uint16_t listLength = word(ix::kListLengthAfterKey);
    if (fields[ix::kEntryKindAfterKey] != ix::kEntryDocuments ||
        word(ix::kContinuationAfterKey) != 0 ||
        !CheckShortListAt(block, afterKey + ix::kEntryDataAfterKey, listLength, four)) {
      break;
    }
    AddFourCheckedDocuments(bitmap, four);
    const char* key = reinterpret_cast<const char*>(block + ix::PositionOffset(position + 1));
    const uint16_t count = word(ix::kDocumentCountAfterKey);
    const auto readable = static_cast<size_t>(blockEnd - reinterpret_cast<const uint8_t*>(key));
    char* room = pieces.Room();
    pieces.Added(count < 10 && readable >= kKeyPiece
                     ? FormatShortHit(room, e.hits, key, keyLength, count)
                     : FormatHit(room, e.hits, std::string_view(key, keyLength), count, readable));
    taken = position;
    position = next;
  }
  if (taken == 0) return;
  bitmap.found = true;
  // The frame was accepted above, so the entry decodes.
  IndexFault fault;
  (void)DecodeKeywordEntry(block, used, taken, s.entry, fault);
  s.entryPosition = s.entry.position;
  s.keyLength = s.entry.keyLength;
  s.listPosition = s.entry.next;
}

}  // namespace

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
  uint64_t four = 0;
  // Most keywords have one to four documents: those are taken without a loop.
  if (!remove && TakeShortList(e.index.scan, four)) {
    bitmap.found = true;
    AddFourCheckedDocuments(bitmap, four);
  } else {
    const bool whole =
        ForEachDocumentPart(e.st, e.index, [&bitmap, remove](const uint8_t* words, size_t count) {
          bitmap.found = true;
          if (remove) {
            RemoveListDocuments(bitmap, words, count);
          } else {
            AddCheckedListDocuments(bitmap, words, count);
          }
        });
    if (!whole || e.st.fatalFlag) return;
  }
  const std::string_view key = CurrentKey(e.index.scan);
  const uint16_t count = e.index.scan.entry.documentCount;
  if (e.pieces != nullptr) {
    // The key lies in the current block, which may be read to its end.
    const IndexScan& s = e.index.scan;
    const auto readable = static_cast<size_t>(s.block.data() + s.block.size() -
                                              reinterpret_cast<const uint8_t*>(key.data()));
    ShowHit(*e.pieces, e.hits, key, count, readable);
  } else {
    ShowHit(*e.st.console, e.hits, key, count);
  }
}

}  // namespace qx
