#include "search/synonym_expansion.h"

#include <array>
#include <string>
#include <string_view>

#include "search/index_block.h"
#include "search/index_reader.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

namespace ix = indexfmt;

// One part of the main synonym entry, in the expansion's own block buffer.
struct GroupPart {
  std::array<uint8_t, ix::kBlockSize> block{};
  uint16_t blockNumber = 0;
  KeywordEntryView entry;
};

bool Corrupt(TermEvaluation& e) {
  ReportCorruptFile(e.st, e.index.file.name);
  return false;
}

// Reads block n into the part's buffer and decodes the entry at position.
bool ReadPart(TermEvaluation& e, GroupPart& part, uint16_t n, size_t position) {
  part.blockNumber = n;
  ReadRecord(e.st, e.index.file, n, part.block.data());
  if (!CheckIo(e.st, e.index.file.name)) return false;
  uint16_t used = 0;
  IndexFault fault;
  if (!DecodeUsedLength(part.block.data(), used, fault) ||
      !DecodeKeywordEntry(part.block.data(), used, position, part.entry, fault)) {
    return Corrupt(e);
  }
  return true;
}

// A continuation part lies in the block behind the previous part, which is
// neither a root, end nor leaf block; its entry stands at position 1.
bool ReadNextPart(TermEvaluation& e, GroupPart& part) {
  if (part.blockNumber >= ix::kLastBlock) return Corrupt(e);
  if (!ReadPart(e, part, static_cast<uint16_t>(part.blockNumber + 1), 1)) return false;
  const uint8_t kind = BlockKind(part.block.data());
  if (kind == ix::kKindRootOrEnd || kind == ix::kKindLeaf) return Corrupt(e);
  return true;
}

// The first entry of the name, looked up over the name's full length.
bool TakeFirstEntryOf(TermEvaluation& e, std::string_view name) {
  if (!DescendToLeaf(e.st, e.index, name)) return false;
  const int result = ScanToKey(e.st, e.index, name);
  if (e.st.fatalFlag) return false;
  if (result != kValueEqual) return false;
  ProcessEntry(e, /*synonyms=*/false);
  return !e.st.fatalFlag;
}

bool OnMainSynonymOf(const IndexScan& scan, std::string_view name) {
  return OnLeaf(scan) && scan.entry.kind == ix::kEntryMainSynonym && CurrentKey(scan) == name;
}

// From the synonym entry the scan stands on to the main synonym entry of the
// main synonym it names, having taken that name's first entry on the way.
// False when the group is missing (the message is written) or on a report.
// A scan for the name that ends in a report has found no key equal to it
// either: the message follows the report.
bool FindMainSynonym(TermEvaluation& e) {
  IndexScan& s = e.index.scan;
  NameView name;
  IndexFault fault;
  if (!DecodeName(s.block.data(), s.entry, s.entry.dataPosition, name, fault)) return Corrupt(e);
  const std::string main(NameOf(s.block.data(), name));
  if (!DescendToLeaf(e.st, e.index, main)) return false;
  if (ScanToKey(e.st, e.index, main) == kValueEqual) {
    ProcessEntry(e, /*synonyms=*/false);
    if (e.st.fatalFlag) return false;
    // After a kind-0 entry that went on in continuation blocks the scan
    // stands on its last part; the main synonym entry comes next.
    if (!OnMainSynonymOf(s, main) && !NextEntry(e.st, e.index)) return false;
    if (OnMainSynonymOf(s, main)) return true;
  }
  e.st.console->WriteLine(kNoMainSynonymMessage);
  e.hits.column = kHitLineFull;
  return false;
}

// Every name of the group at the scan position but the word itself.
void TakeGroup(TermEvaluation& e, std::string_view word) {
  GroupPart part;
  if (!ReadPart(e, part, e.index.scan.blockNumber, e.index.scan.entryPosition)) return;
  while (true) {
    IndexFault fault;
    NameView name;
    for (size_t p = part.entry.dataPosition; p < part.entry.next; p = name.next) {
      if (!DecodeName(part.block.data(), part.entry, p, name, fault)) {
        Corrupt(e);
        return;
      }
      const std::string_view member = NameOf(part.block.data(), name);
      if (member == word) continue;
      TakeFirstEntryOf(e, member);
      if (e.st.fatalFlag) return;
    }
    if (part.entry.continuation == 0) return;
    if (!ReadNextPart(e, part)) return;
  }
}

}  // namespace

void ExpandSynonym(TermEvaluation& e) {
  const IndexScanMark mark = SaveScan(e.index.scan);
  const std::string word(CurrentKey(e.index.scan));
  const bool found = e.index.scan.entry.kind != ix::kEntrySynonym || FindMainSynonym(e);
  if (found) TakeGroup(e, word);
  // The scan goes back to the entry the expansion started from, also after a
  // report.
  RestoreScan(e.st, e.index, mark);
}

}  // namespace qx
