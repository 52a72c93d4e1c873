// Listing of INV.QX0: every block with its frame and entries, then the tree.
#include <iomanip>

#include "qxdb/database/index_blocks.h"
#include "qxdb/dump/database_dump.h"
#include "search/index_format.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

// Root and end blocks share one kind value, so the block number tells them apart. An unknown kind
// is shown by its number.
std::string KindName(size_t block, uint8_t kind) {
  switch (kind) {
    case ix::kKindRootOrEnd:
      return block == ix::kRootBlock ? "root" : "end";
    case ix::kKindLeaf:
      return "leaf";
    case ix::kKindInner:
      return "inner";
    case ix::kKindContinuation:
      return "continuation";
    default:
      return "kind " + std::to_string(kind);
  }
}

// Each name's position comes from decoding the one before, so the first fault ends the list: after
// it there is no reliable place to go on from.
void DumpNames(const IndexBlocks& ix, size_t b, const qx::KeywordEntryView& e, std::ostream& out) {
  const uint8_t* block = ix.Block(b);
  qx::NameView name;
  qx::IndexFault fault;
  for (size_t p = e.dataPosition; p < e.next; p = name.next) {
    if (!qx::DecodeName(block, e, p, name, fault)) {
      if (fault.kind == qx::IndexFaultKind::kNamePastList) {
        out << " <name of " << fault.value << " runs past the list>";
      } else {
        out << " <name of length " << fault.value << ">";
      }
      return;
    }
    out << " '" << ShowKey(std::string(qx::NameOf(block, name))) << "'";
  }
}

void DumpKeywordEntries(const IndexBlocks& ix, size_t b, std::ostream& out) {
  std::vector<qx::KeywordEntryView> entries;
  std::string fault;
  // Whatever entries were read are printed even when ok is false, and the fault follows them,
  // which shows how far the block could be read.
  const bool ok = ReadKeywordEntries(ix, b, entries, fault);
  for (const qx::KeywordEntryView& e : entries) {
    out << "  " << std::setw(4) << e.position << " '" << ShowKey(KeyOf(ix, b, e)) << "' kind "
        << int{e.kind} << " count " << e.documentCount << (e.continuation != 0 ? " continues" : "")
        << " (" << e.listLength << " bytes):";
    if (e.kind == ix::kEntryDocuments) {
      qx::IndexFault unused;
      for (size_t p = e.dataPosition; p < e.next; p += ix::kDocumentNumberSize) {
        uint16_t document = 0;
        if (qx::DecodeDocument(ix.Block(b), e, p, document, unused)) out << ' ' << document;
      }
    } else {
      DumpNames(ix, b, e, out);
    }
    out << '\n';
  }
  if (!ok) out << "  !! " << fault << '\n';
}

void DumpIndexEntries(const IndexBlocks& ix, size_t b, std::ostream& out) {
  std::vector<qx::IndexEntryView> entries;
  std::string fault;
  const bool ok = ReadIndexEntries(ix, b, entries, fault);
  for (const qx::IndexEntryView& e : entries) {
    out << "  " << std::setw(4) << e.position << " '" << ShowKey(KeyOf(ix, b, e)) << "' -> "
        << e.child;
    // The child's kind is looked up only if the block exists; a number outside the file is printed
    // alone.
    if (e.child < ix.Count()) out << " (" << KindName(e.child, ix.Kind(e.child)) << ")";
    out << '\n';
  }
  if (!ok) out << "  !! " << fault << '\n';
}

// Levels of the tree along the first child of every index block.
size_t LevelsAlongFirstChildren(const IndexBlocks& ix) {
  // The root counts as level 1, so a root pointing straight at a leaf gives 2, and root, inner,
  // leaf gives 3. An empty block or a child outside the file ends the count with the levels
  // reached so far.
  size_t levels = 1;
  size_t b = ix::kRootBlock;
  // The step limit is the number of blocks, so first children that form a circle cannot keep the
  // loop going.
  for (size_t steps = 0; steps < ix.Count(); ++steps) {
    std::vector<qx::IndexEntryView> entries;
    std::string fault;
    ReadIndexEntries(ix, b, entries, fault);
    if (entries.empty() || entries[0].child >= ix.Count()) return levels;
    b = entries[0].child;
    ++levels;
    if (ix.Kind(b) == ix::kKindLeaf || ix.Kind(b) == ix::kKindRootOrEnd) return levels;
  }
  return levels;
}

}  // namespace

void DumpIndex(const std::vector<uint8_t>& bytes, std::ostream& out) {
  const IndexBlocks ix{bytes};
  out << "INV.QX0: " << ix.Count() << " blocks of 512 bytes";
  if (bytes.size() % ix::kBlockSize != 0)
    out << " and " << bytes.size() % ix::kBlockSize << " bytes more";
  out << '\n';
  // Indexed by the kind byte. Kinds above 3 are still listed as blocks but not counted, since they
  // would fall outside the array.
  size_t counts[4] = {0, 0, 0, 0};
  for (size_t b = 0; b < ix.Count(); ++b) {
    const uint8_t kind = ix.Kind(b);
    if (kind <= 3) ++counts[kind];
    out << "block " << b << ": " << KindName(b, kind) << ", used " << ix.Used(b) << ", own number "
        << ix.OwnNumber(b) << '\n';
    // Leaf and continuation blocks hold keyword entries. The root and the remaining kinds, unknown
    // ones included, are read as index entries, while an end block gets only its frame line.
    if (kind == ix::kKindLeaf || kind == ix::kKindContinuation) {
      DumpKeywordEntries(ix, b, out);
    } else if (b == ix::kRootBlock || kind != ix::kKindRootOrEnd) {
      DumpIndexEntries(ix, b, out);
    }
  }
  // Without blocks there is no root to start the level count from.
  if (ix.Count() == 0) return;
  out << "tree: " << LevelsAlongFirstChildren(ix) << " levels; " << counts[2] << " leaf, "
      << counts[1] << " inner, " << counts[3] << " continuation blocks\n";
}

}  // namespace qxdb
