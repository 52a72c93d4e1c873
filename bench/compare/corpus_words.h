// The words the scenarios search for, chosen from the index itself so that
// they exist at every corpus size: keys by how many documents they have,
// prefixes and endings of such keys, five-member synonym groups, and the
// selection of about a thousand documents from which ABSP's is made.
#pragma once

#include <string>
#include <vector>

#include "compare/index_contents.h"

namespace qxbench {

struct CorpusWords {
  std::vector<std::string> frequent;  // the keys with the most documents, most first
  std::vector<std::string> middling;  // keys about a hundredth down that ranking
  std::vector<std::string> rare;      // keys of one document, spread over the index
  std::vector<std::string> prefix2, prefix3, prefix5;  // with the `*`
  std::vector<std::string> endings;                    // `*` and three letters
  std::vector<std::vector<std::string>> groups;        // of five names, main synonym first
  std::string saveSelection;  // the value whose documents number closest to a thousand
  size_t saveSelectionCount = 0;
};

// Up to the counts asked for: 34 frequent, 33 middling, 33 rare, 17 + 17 +
// 16 prefixes, 10 endings, 10 groups; fewer when the index has too few.
CorpusWords ChooseWords(const IndexContents& contents);

}  // namespace qxbench
