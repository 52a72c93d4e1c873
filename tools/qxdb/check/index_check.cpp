// Checks of INV.QX0: the leaf sequence and its end block, every keyword entry
// with its continuation chain, the order and kinds of entries of one key, and
// the tree above the leaves with the rule that the descent relies on.
#include <map>
#include <optional>

#include "documents/document_format.h"
#include "qxdb/check/database_check.h"
#include "qxdb/database/index_blocks.h"
#include "search/index_format.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

// Bounds the recursion of the tree walk. Rings are stopped by visited_, but a long line of index
// blocks with one child each would otherwise go as deep as the file has blocks.
constexpr size_t kMaxDepth = 64;

// One keyword entry put together from its part in the leaf and its continuation parts. The block
// is the leaf where it starts, lastCount comes from its final part, and documents or names is
// filled according to the kind of each part.
struct Entry {
  std::string key;
  uint8_t kind = 0;
  size_t block = 0;
  uint16_t lastCount = 0;
  std::vector<uint16_t> documents;
  std::vector<std::string> names;
};

// The keys at both ends of what lies under a block: the first key of its first leaf and the last
// key of its last leaf.
struct KeyRange {
  std::string smallest, largest;
};

std::string At(size_t block) { return "INV.QX0 block " + std::to_string(block); }

std::string Quoted(const std::string& key) { return "'" + ShowKey(key) + "'"; }

// Reads the index twice by different routes, forward through the leaf blocks and down from the
// root, and compares the two. It keeps references to the document view and the report, which must
// outlive it.
class IndexChecker {
 public:
  IndexChecker(const std::vector<uint8_t>& bytes, const TextFileView& doc, uint16_t highest,
               CheckReport& report)
      : ix_{bytes}, doc_(doc), highest_(highest), report_(report) {}

  // The order matters. ReadLeaf fills the ranges that the tree walk looks up, CheckEntryOrder
  // collects the kinds that CheckEntry needs for every key, and the last two comparisons use the
  // marks and leaves left by the walk.
  void Run(CheckSummary& summary) {
    if (ix_.bytes.size() % ix::kBlockSize != 0) {
      report_.Add("INV.QX0",
                  "size " + std::to_string(ix_.bytes.size()) + " is not a multiple of 512");
    }
    if (ix_.Count() == 0) {
      report_.Add("INV.QX0", "no block 0");
      return;
    }
    summary.indexBlocks = ix_.Count();
    if (ix_.Kind(ix::kRootBlock) != ix::kKindRootOrEnd) {
      report_.Add(At(0), "kind " + std::to_string(ix_.Kind(0)) + "; the root must be kind 0");
    }
    FindLeafSequence();
    for (size_t leaf : leaves_) ReadLeaf(leaf);
    CheckEntryOrder();
    for (const Entry& e : entries_) CheckEntry(e);
    summary.keywordEntries = entries_.size();
    visited_.assign(ix_.Count(), false);
    // The stray search and Child both go by these marks. If the root has a wrong kind, a child
    // number 0 passes Child's kind test, and this mark is what stops the walk from entering the
    // root again.
    visited_[0] = true;
    WalkIndexBlock(0, 1);
    CompareTreeWithLeafSequence();
    FindStrayBlocks();
    summary.treeLevels = levels_;
  }

 private:
  void FindLeafSequence() {
    // Starts at 1, because the root has the same kind as the end block and would end the search at
    // once. Blocks of kinds 0, 2, 1, 2, 0 give leaves 1 and 3 and end block 4.
    size_t b = 1;
    for (; b < ix_.Count() && ix_.Kind(b) != ix::kKindRootOrEnd; ++b) {
      if (ix_.Kind(b) == ix::kKindLeaf) leaves_.push_back(b);
    }
    if (b == ix_.Count()) {
      report_.Add("INV.QX0", "no end block (kind 0) behind the last leaf block");
    }
    // Does nothing when no end block was found, since b then equals the block count.
    for (size_t after = b + 1; after < ix_.Count(); ++after) {
      if (ix_.Kind(after) == ix::kKindLeaf) {
        report_.Add(At(after), "leaf block behind the end block " + std::to_string(b) +
                                   "; the forward walk never reaches it");
      }
    }
    if (leaves_.empty()) report_.Add("INV.QX0", "no leaf block");
  }

  // Adds the entry data of one part, checked by the decoder as its own kind
  // says, to the entry.
  void TakePart(const qx::KeywordEntryView& part, size_t block, Entry& e) {
    const uint8_t* b = ix_.Block(block);
    qx::IndexFault fault;
    if (part.kind == ix::kEntryDocuments) {
      // A number that fails to decode is dropped and its fault text is not used; the shortened
      // list then shows up in CheckEntry as a count that does not match.
      for (size_t p = part.dataPosition; p < part.next; p += ix::kDocumentNumberSize) {
        uint16_t document = 0;
        if (qx::DecodeDocument(b, part, p, document, fault)) e.documents.push_back(document);
      }
    } else if (part.kind == ix::kEntryMainSynonym || part.kind == ix::kEntrySynonym) {
      qx::NameView name;
      // Names vary in length, so the next position is known only after a good decode; the first
      // failure ends the part.
      for (size_t p = part.dataPosition; p < part.next && qx::DecodeName(b, part, p, name, fault);
           p = name.next) {
        e.names.emplace_back(qx::NameOf(b, name));
      }
    }
  }

  void ReadLeaf(size_t leaf) {
    std::vector<qx::KeywordEntryView> views;
    std::string fault;
    // A leaf that cannot be read gets no range, and the tree walk then leaves out the comparisons
    // that would need its keys.
    if (!ReadKeywordEntries(ix_, leaf, views, fault)) {
      report_.Add(At(leaf), fault);
      return;
    }
    if (views.empty()) {
      report_.Add(At(leaf), "leaf block without entries");
      return;
    }
    // Takes the first and last entry as smallest and largest without sorting; keys out of order
    // are left to CheckEntryOrder.
    ranges_[leaf] = {KeyOf(ix_, leaf, views.front()), KeyOf(ix_, leaf, views.back())};
    for (size_t i = 0; i < views.size(); ++i) {
      const qx::KeywordEntryView& v = views[i];
      Entry e{KeyOf(ix_, leaf, v), v.kind, leaf, v.documentCount, {}, {}};
      TakePart(v, leaf, e);
      bool ok = true;
      if (v.continuation != 0) {
        // Only the last entry can continue, since its chain starts in the block right behind the
        // leaf. A wrongly placed one is reported and its chain still followed.
        if (i + 1 != views.size()) {
          report_.Add(At(leaf), "entry " + Quoted(e.key) +
                                    " continues but is not the last entry of its leaf");
        }
        ok = FollowContinuation(leaf, e);
      }
      // An entry with a broken chain is left out, so its partial list raises no second finding
      // about the count. Its key is then also unknown to the synonym checks, unless another entry
      // has it.
      if (ok) entries_.push_back(std::move(e));
    }
  }

  // Walks the blocks directly behind the leaf, 8 and 9 for a leaf 7, until a part without a
  // continuation mark. Returns false when the chain breaks, and true even if a differing entry
  // kind or a surplus entry was reported on the way.
  bool FollowContinuation(size_t leaf, Entry& e) {
    for (size_t b = leaf + 1;; ++b) {
      if (b >= ix_.Count()) {
        report_.Add(At(b - 1), "continuation of " + Quoted(e.key) + " (leaf " +
                                   std::to_string(leaf) + ") runs past the end of the file");
        return false;
      }
      const uint8_t kind = ix_.Kind(b);
      // The part before promised another one, so meeting a leaf or a kind-0 block means that the
      // chain stopped too early.
      if (kind == ix::kKindRootOrEnd || kind == ix::kKindLeaf) {
        report_.Add(At(b), "continuation of " + Quoted(e.key) + " (leaf " + std::to_string(leaf) +
                               ") expected, found a block of kind " + std::to_string(kind) +
                               "; the chain is cut short");
        return false;
      }
      std::vector<qx::KeywordEntryView> views;
      std::string fault;
      if (!ReadKeywordEntries(ix_, b, views, fault)) {
        report_.Add(At(b), "continuation of " + Quoted(e.key) + ": " + fault);
        return false;
      }
      if (views.size() != 1) {
        report_.Add(At(b), "continuation of " + Quoted(e.key) + " holds " +
                               std::to_string(views.size()) + " entries instead of one");
        // With too many entries the first one is still used; with none, front() below would be
        // undefined.
        if (views.empty()) return false;
      }
      const qx::KeywordEntryView& v = views.front();
      const std::string key = KeyOf(ix_, b, v);
      if (key != e.key) {
        report_.Add(At(b), "continuation repeats key " + Quoted(key) + " instead of " +
                               Quoted(e.key) + " (leaf " + std::to_string(leaf) + ")");
        return false;
      }
      if (v.kind != e.kind) {
        report_.Add(At(b), "continuation of " + Quoted(e.key) + " has entry kind " +
                               std::to_string(v.kind) + " instead of " + std::to_string(e.kind));
      }
      // Noted only once the key matches. A block rejected above is therefore not covered by this
      // list, and the stray search may name it again.
      continuationBlocks_.push_back(b);
      TakePart(v, b, e);
      // Overwritten by each part, so that the value from the final part remains.
      e.lastCount = v.documentCount;
      if (v.continuation == 0) return true;
    }
  }

  void CheckEntryOrder() {
    for (size_t i = 1; i < entries_.size(); ++i) {
      const Entry& prev = entries_[i - 1];
      const Entry& e = entries_[i];
      // Equal neighbours are allowed, as one key may have several entries of different kinds.
      if (e.key < prev.key) {
        report_.Add(At(e.block), "key " + Quoted(e.key) + " is smaller than the key " +
                                     Quoted(prev.key) + " before it (block " +
                                     std::to_string(prev.block) + ")");
      }
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
      std::vector<uint8_t>& kinds = kindsOfKey_[entries_[i].key];
      // The entry is added before the tests, so a size of 1 means it is the first of its key.
      // Documents, main synonym, synonym passes; a synonym followed by documents fails the first
      // test, and a main synonym in third place fails the second.
      kinds.push_back(entries_[i].kind);
      const std::string where = At(entries_[i].block);
      const std::string key = Quoted(entries_[i].key);
      if (entries_[i].kind == ix::kEntryDocuments && kinds.size() > 1) {
        report_.Add(where, "kind-0 entry of " + key + " is not the first entry of its key");
      }
      if (entries_[i].kind == ix::kEntryMainSynonym &&
          !(kinds.size() == 1 || (kinds.size() == 2 && kinds[0] == ix::kEntryDocuments))) {
        report_.Add(where, "kind-2 entry of " + key +
                               " is neither the first entry of its key nor right behind its "
                               "kind-0 entry");
      }
    }
  }

  bool HasMainSynonymEntry(const std::string& key) const {
    auto it = kindsOfKey_.find(key);
    if (it == kindsOfKey_.end()) return false;
    const std::vector<uint8_t>& k = it->second;
    // Reading the first element is sound because a key enters the map together with its first
    // kind. The accepted places are the same two that CheckEntryOrder allows.
    return k[0] == ix::kEntryMainSynonym ||
           (k.size() > 1 && k[0] == ix::kEntryDocuments && k[1] == ix::kEntryMainSynonym);
  }

  void CheckEntry(const Entry& e) {
    const std::string where = At(e.block);
    const std::string key = Quoted(e.key);
    if (e.kind == ix::kEntryDocuments) {
      // The last part holds the total of the whole entry: 120 documents in the leaf and 30 in a
      // continuation need a count of 150 there.
      if (e.lastCount != e.documents.size()) {
        report_.Add(where, "entry " + key + ": document count " + std::to_string(e.lastCount) +
                               " in its last part, but " + std::to_string(e.documents.size()) +
                               " documents listed");
      }
      for (uint16_t d : e.documents) {
        if (d < qx::docfmt::kFirstDocument || d > highest_ || !doc_.IsFirstRecord(d)) {
          report_.Add(where, "entry " + key + ": document " + std::to_string(d) +
                                 " is not a document (5 to highestDocument, chunk 1)");
          // One bad number is enough; a damaged list would otherwise fill the report.
          break;
        }
      }
    } else if (e.kind == ix::kEntryMainSynonym && e.names.empty()) {
      report_.Add(where, "main synonym entry " + key + " lists no name");
    } else if (e.kind == ix::kEntryMainSynonym) {
      // The expansion looks every name up; one that is no key adds nothing.
      for (const std::string& name : e.names) {
        // The map has to be complete by now, because a name may refer to a key that sorts behind
        // this one.
        if (kindsOfKey_.find(name) == kindsOfKey_.end()) {
          report_.Add(where, "main synonym entry " + key + " names " + Quoted(name) +
                                 ", which is no key of the index");
        }
      }
    } else if (e.kind == ix::kEntrySynonym) {
      if (e.names.empty()) {
        // For a synonym only the first name counts, as the key of its main synonym.
        report_.Add(where, "synonym entry " + key + " does not name its main synonym");
      } else if (!HasMainSynonymEntry(e.names[0])) {
        report_.Add(where, "synonym entry " + key + " names the main synonym " +
                               Quoted(e.names[0]) +
                               ", which has no kind-2 entry as its first "
                               "entry or right behind its kind-0 entry");
      }
    }
  }

  // Checks an index block and the tree under it; the keys found under it.
  std::optional<KeyRange> WalkIndexBlock(size_t block, size_t depth) {
    // Counts the level below this block as well: a root directly above the leaves gives 2, one
    // layer of index blocks between them gives 3.
    levels_ = std::max(levels_, depth + 1);
    if (depth > kMaxDepth) {
      report_.Add(At(block), "the tree is deeper than 64 levels");
      return std::nullopt;
    }
    std::vector<qx::IndexEntryView> entries;
    std::string fault;
    if (!ReadIndexEntries(ix_, block, entries, fault)) {
      report_.Add(At(block), fault);
      return std::nullopt;
    }
    if (entries.empty()) {
      report_.Add(At(block), "index block without entries");
      return std::nullopt;
    }
    std::optional<KeyRange> previous;
    KeyRange all{"", ""};
    // Cleared when a child yields no range. The block then yields none either, so that its parent
    // does not compare keys with half a range.
    bool complete = true;
    std::string previousKey;
    for (size_t i = 0; i < entries.size(); ++i) {
      const qx::IndexEntryView& e = entries[i];
      const std::string key = KeyOf(ix_, block, e);
      const std::string where = At(block) + " entry " + std::to_string(i + 1);
      if (key.size() < ix::kMinKeyLength || key.size() > ix::kMaxKeyLength) {
        report_.Add(where, "key length " + std::to_string(key.size()) + " (must be 1 to 20)");
      }
      if (i > 0 && key < previousKey) {
        report_.Add(where, "key " + Quoted(key) + " is smaller than the key before it " +
                               Quoted(previousKey));
      }
      previousKey = key;
      // The walk goes down here, entry by entry, which puts treeLeaves_ in left-to-right order for
      // the later comparison with the leaf sequence.
      const std::optional<KeyRange> range = Child(where, e.child, depth);
      // A key in the tree may be smaller than all keys under its child, but not greater. With F as
      // the largest key under the previous child and H as the smallest under this one, F, G and H
      // pass, K fails here and E fails the next test.
      if (range && range->smallest < key) {
        report_.Add(where, "key " + Quoted(key) + " is greater than the smallest key " +
                               Quoted(range->smallest) + " under its child " +
                               std::to_string(e.child));
      }
      if (range && previous && key < previous->largest) {
        report_.Add(where, "key " + Quoted(key) + " is smaller than the largest key " +
                               Quoted(previous->largest) + " under the previous child " +
                               std::to_string(entries[i - 1].child));
      }
      if (!range) complete = false;
      if (range && i == 0) all.smallest = range->smallest;
      if (range) all.largest = range->largest;
      // Also set when the child gave no range, so the next key is not compared with the child
      // before the unreadable one.
      previous = range;
    }
    if (!complete) return std::nullopt;
    return all;
  }

  std::optional<KeyRange> Child(const std::string& where, size_t child, size_t depth) {
    // The tests run from the number to the content: both bounds must hold before the child's kind
    // or its mark is read.
    if (child > ix::kLastBlock) {
      report_.Add(where, "child " + std::to_string(child) + " lies past block " +
                             std::to_string(ix::kLastBlock) + ", the last the search reads");
      return std::nullopt;
    }
    if (child >= ix_.Count()) {
      report_.Add(where, "child " + std::to_string(child) + " lies outside the file (" +
                             std::to_string(ix_.Count()) + " blocks)");
      return std::nullopt;
    }
    const uint8_t kind = ix_.Kind(child);
    if (kind == ix::kKindRootOrEnd) {
      report_.Add(where, "child " + std::to_string(child) + " is a block of kind 0");
      return std::nullopt;
    }
    // Stops a ring in the tree as well as a leaf that two entries share; without it the same
    // blocks would be walked again and again.
    if (visited_[child]) {
      report_.Add(where, "child " + std::to_string(child) + " is reached a second time");
      return std::nullopt;
    }
    visited_[child] = true;
    if (kind == ix::kKindLeaf) {
      treeLeaves_.push_back(child);
      levels_ = std::max(levels_, depth + 1);
      auto it = ranges_.find(child);
      // ReadLeaf has already reported why this leaf has no range.
      if (it == ranges_.end()) return std::nullopt;
      return it->second;
    }
    return WalkIndexBlock(child, depth + 1);
  }

  // Every block of another kind than 0 and 2 is an index block of the tree or
  // part of a continuation chain. Any other one is skipped by the forward
  // walk and read by nobody: whatever it holds is lost to the search.
  void FindStrayBlocks() {
    // Starts from the blocks the tree walk reached and adds those of the chains. Kinds 0 and 2 are
    // skipped below, because the other checks deal with them.
    std::vector<bool> used = visited_;
    for (size_t b : continuationBlocks_) used[b] = true;
    for (size_t b = 1; b < ix_.Count(); ++b) {
      const uint8_t kind = ix_.Kind(b);
      if (kind == ix::kKindRootOrEnd || kind == ix::kKindLeaf || used[b]) continue;
      report_.Add(At(b), "block of kind " + std::to_string(kind) +
                             " is neither an index block of the tree nor part of a "
                             "continuation chain; the search never reads it");
    }
  }

  void CompareTreeWithLeafSequence() {
    for (size_t i = 0; i < std::min(treeLeaves_.size(), leaves_.size()); ++i) {
      if (treeLeaves_[i] != leaves_[i]) {
        report_.Add("INV.QX0", "the tree reaches block " + std::to_string(treeLeaves_[i]) +
                                   " as its leaf " + std::to_string(i + 1) +
                                   ", the leaf sequence has block " + std::to_string(leaves_[i]) +
                                   " there");
        // Stops at the first difference, since one leaf missing from the tree shifts all that
        // follow: with 1, 3, 4 against 1, 2, 3, 4 only the second place is reported.
        return;
      }
    }
    // Reached only when one list is the beginning of the other, such as 1, 2 against 1, 2, 3.
    if (treeLeaves_.size() != leaves_.size()) {
      report_.Add("INV.QX0", "the tree reaches " + std::to_string(treeLeaves_.size()) +
                                 " leaf blocks, the leaf sequence holds " +
                                 std::to_string(leaves_.size()));
    }
  }

  IndexBlocks ix_;
  const TextFileView& doc_;
  uint16_t highest_;
  CheckReport& report_;
  std::vector<size_t> leaves_;
  std::vector<size_t> treeLeaves_;
  std::vector<bool> visited_;
  std::vector<size_t> continuationBlocks_;
  // Has an element only for leaves that were read and hold entries; a missing one means that the
  // range is unknown.
  std::map<size_t, KeyRange> ranges_;
  std::vector<Entry> entries_;
  // The kinds of each key in the order in which the leaves give them; CheckEntryOrder builds it
  // and CheckEntry looks synonyms up in it.
  std::map<std::string, std::vector<uint8_t>> kindsOfKey_;
  size_t levels_ = 0;
};

}  // namespace

void CheckIndexSize(uint64_t indexBytes, CheckReport& report) {
  const uint64_t blocks = indexBytes / ix::kBlockSize;
  // Block numbers start at 0, so the count may be one more than the last number: 32768 blocks
  // pass, 32769 are reported.
  if (blocks > uint64_t{ix::kLastBlock} + 1) {
    report.Add("INV.QX0", std::to_string(blocks) + " blocks; the search reads none past block " +
                              std::to_string(ix::kLastBlock) + " (at most 32,768 blocks)");
  }
}

void CheckIndex(const std::vector<uint8_t>& index, const TextFileView& doc,
                uint16_t highestDocument, CheckReport& report, CheckSummary& summary) {
  IndexChecker(index, doc, highestDocument, report).Run(summary);
}

}  // namespace qxdb
