/*
 * Decodes an index file held in memory into a list of keys with their documents or names, and
 * answers lookups from that list. The reader goes through the blocks in file order, takes entries
 * from leaves and follows each entry through the blocks behind its leaf to its last part. The
 * lookup bisects the list, so it relies on the keys standing in ascending byte order; the reader
 * keeps them as found and does not check this.
 */
#include "compare/index_contents.h"

#include <algorithm>

#include "search/index_block.h"

namespace qxbench {
namespace {

constexpr size_t kBlockSize = 512;

}  // namespace

bool ReadIndexContents(const std::vector<uint8_t>& inv, IndexContents& contents,
                       std::string& error) {
  contents = {};
  const size_t blocks = inv.size() / kBlockSize;
  // Starts at 1 because block 0 is the root, which shares kind 0 with the end block and would end
  // the loop at once.
  for (size_t b = 1; b < blocks; ++b) {
    const uint8_t* block = inv.data() + b * kBlockSize;
    const uint8_t kind = qx::BlockKind(block);
    if (kind == 0) return true;  // the end block
    if (kind != 2) continue;     // inner and continuation blocks
    std::vector<qx::KeywordEntryView> entries;
    qx::IndexFault fault;
    if (!qx::DecodeKeywordBlock(block, entries, fault)) {
      error = "INV.QX0 block " + std::to_string(b) + ": entries the decoder refuses";
      return false;
    }
    for (const qx::KeywordEntryView& first : entries) {
      IndexKey k{std::string(qx::KeyOf(block, first)), first.kind, {}, {}};
      const uint8_t* partBlock = block;
      qx::KeywordEntryView part = first;
      for (size_t next = b + 1;; ++next) {
        if (k.kind == 0) {
          // A document takes two bytes: dataPosition 100 and listLength 6 give the positions 100,
          // 102 and 104.
          for (size_t p = part.dataPosition; p + 1 < size_t{part.dataPosition} + part.listLength;
               p += 2) {
            uint16_t d = 0;
            if (!qx::DecodeDocument(partBlock, part, p, d, fault)) break;
            k.documents.push_back(d);
            contents.allDocuments.set(d);
          }
        } else if (k.kind == 2 || k.kind == 3) {
          qx::NameView name;
          for (size_t p = part.dataPosition; p < size_t{part.dataPosition} + part.listLength;
               p = name.next) {
            if (!qx::DecodeName(partBlock, part, p, name, fault)) break;
            k.names.emplace_back(qx::NameOf(partBlock, name));
          }
        }
        // Further parts lie in the blocks directly behind the leaf, one part at the front of each.
        // They add documents or names, while key and kind stay those of the first part.
        if (part.continuation == 0) break;
        std::vector<qx::KeywordEntryView> parts;
        if (next >= blocks ||
            !qx::DecodeKeywordBlock(inv.data() + next * kBlockSize, parts, fault) ||
            parts.empty()) {
          error = "INV.QX0 block " + std::to_string(next) + ": a broken continuation";
          return false;
        }
        partBlock = inv.data() + next * kBlockSize;
        part = parts.front();
      }
      contents.keys.push_back(std::move(k));
    }
  }
  error = "INV.QX0 has no end block";
  return false;
}

DocumentSet DocumentsOf(const IndexContents& contents, const std::string& value) {
  DocumentSet set;
  // "ab*" takes the run of keys starting with "ab"; a lone "*" leaves an empty literal, which
  // every key starts with, so the whole list is taken.
  const bool prefix = !value.empty() && value.back() == '*';
  const std::string literal = prefix ? value.substr(0, value.size() - 1) : value;
  auto first = std::lower_bound(contents.keys.begin(), contents.keys.end(), literal,
                                [](const IndexKey& k, const std::string& v) { return k.key < v; });
  for (auto k = first; k != contents.keys.end(); ++k) {
    if (prefix ? !k->key.starts_with(literal) : k->key != literal) break;
    // Entries of other kinds can stand among the matching keys, so they are passed over without
    // ending the run.
    if (k->kind != 0) continue;
    for (uint16_t d : k->documents) set.set(d);
  }
  return set;
}

}  // namespace qxbench
