/*
 * Picks search words from the decoded index by ranking its kind-0 keys by number of documents and
 * taking samples along that order. Prefixes and endings are cut from the same keys, so each
 * matches at least the key it came from. Finally keys and short prefixes compete for the selection
 * nearest to a thousand documents. Nothing is random: the same index gives the same words.
 */
#include "compare/corpus_words.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace qxbench {
namespace {

// Distinct pieces of the keys, in the order of the keys, up to n of them.
template <typename Cut>
std::vector<std::string> Pieces(const std::vector<std::string>& keys, size_t n, Cut cut) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& key : keys) {
    if (out.size() == n) break;
    const std::string piece = cut(key);
    // An empty piece is how cut refuses a key; neither refused nor repeated pieces count towards
    // n. Cut to two letters, "abend", "abt" and "haus" give "ab*" and "ha*".
    if (!piece.empty() && seen.insert(piece).second) out.push_back(piece);
  }
  return out;
}

}  // namespace

CorpusWords ChooseWords(const IndexContents& contents) {
  CorpusWords w;
  std::vector<const IndexKey*> ranked;
  for (const IndexKey& k : contents.keys) {
    if (k.kind == 0) ranked.push_back(&k);
  }
  // Stable, so keys with equally many documents stay in index order and the choice is
  // reproducible.
  std::stable_sort(ranked.begin(), ranked.end(), [](const IndexKey* a, const IndexKey* b) {
    return a->documents.size() > b->documents.size();
  });
  std::vector<std::string> byRank;
  for (const IndexKey* k : ranked) byRank.push_back(k->key);

  for (size_t r = 0; r < 34 && r < byRank.size(); ++r) w.frequent.push_back(byRank[r]);
  // With 5000 keys this takes ranks 50 to 82, counted from 0.
  for (size_t r = byRank.size() / 100; r < byRank.size() && w.middling.size() < 33; ++r) {
    w.middling.push_back(byRank[r]);
  }
  std::vector<std::string> single;
  for (const IndexKey& k : contents.keys) {
    if (k.kind == 0 && k.documents.size() == 1) single.push_back(k.key);
  }
  for (size_t i = 0; i < 33 && !single.empty(); ++i) {
    // With 330 such keys this takes every tenth, positions 0 to 320.
    w.rare.push_back(single[i * single.size() / 33]);
    if (i + 1 >= single.size()) break;
  }

  auto prefix = [](size_t n) {
    return [n](const std::string& key) { return key.size() > n ? key.substr(0, n) + "*" : ""; };
  };
  w.prefix2 = Pieces(byRank, 17, prefix(2));
  std::vector<std::string> fromMiddling(
      byRank.begin() + std::min(byRank.size(), byRank.size() / 100), byRank.end());
  w.prefix3 = Pieces(fromMiddling, 17, prefix(3));
  // Keys of one document come first, so the long prefixes tend to be selective; the middling keys
  // only fill up what is lacking.
  std::vector<std::string> rareFirst = w.rare;
  rareFirst.insert(rareFirst.end(), fromMiddling.begin(), fromMiddling.end());
  w.prefix5 = Pieces(rareFirst, 16, prefix(5));
  w.endings = Pieces(fromMiddling, 10, [](const std::string& key) {
    return key.size() > 3 ? "*" + key.substr(key.size() - 3) : "";
  });

  for (const IndexKey& k : contents.keys) {
    if (w.groups.size() == 10) break;
    if (k.kind != 2 || k.names.size() != 4) continue;
    std::vector<std::string> group{k.key};
    group.insert(group.end(), k.names.begin(), k.names.end());
    w.groups.push_back(group);
  }

  // Every document, or a key or one- or two-letter prefix, whichever has a
  // number of documents closest to a thousand.
  auto consider = [&w, best = -1L](const std::string& value, size_t n) mutable {
    // On a tie the earlier candidate stays: after a key with 900 documents, one with 1100 is also
    // 100 away and does not replace it.
    const long distance = std::labs(static_cast<long>(n) - 1000);
    if (best < 0 || distance < best) {
      best = distance;
      w.saveSelection = value;
      w.saveSelectionCount = n;
    }
  };
  consider("*", contents.allDocuments.count());
  for (const IndexKey* k : ranked) consider(k->key, k->documents.size());
  for (size_t n : {1, 2}) {
    // The limit byRank.size() cannot cut anything off. Keys under one prefix can share documents,
    // so the size of their union is counted, not the sum of their lists.
    for (const std::string& p : Pieces(byRank, byRank.size(), prefix(n))) {
      consider(p, DocumentsOf(contents, p).count());
    }
  }
  return w;
}

}  // namespace qxbench
