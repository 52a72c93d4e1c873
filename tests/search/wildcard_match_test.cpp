#include "search/wildcard_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// The recursive rule, transcribed step for step: pattern and key share one
// offset i; at a `*` every rest of the key from i on is tried against the
// rest of the pattern.
bool Recursive(std::string_view pattern, std::string_view key) {
  const size_t m = pattern.size();
  const size_t n = key.size();
  size_t i = 0;
  while (i < m) {
    if (pattern[i] == '*') {
      for (size_t j = i; j <= n; ++j) {
        if (Recursive(pattern.substr(i + 1), key.substr(j))) return true;
      }
      return false;
    }
    if (i == n) return false;
    if (pattern[i] != key[i] && pattern[i] != '?') return false;
    ++i;
  }
  return i == n;
}

TEST(MatchPattern, Cases) {
  struct Case {
    std::string pattern, key;
    bool match;
  };
  const Case cases[] = {
      {"BIBLIO*", "BIBLIO", true},
      {"BIBLIO*", "BIBLIOTHEK", true},
      {"BIBLIO*", "BIBLI", false},
      {"B?CH", "BACH", true},
      {"B?CH", "BUCH", true},
      {"B?CH", "BCH", false},
      {"B?CH", "BUCHT", false},
      {"*LOGIE", "BIOLOGIE", true},
      {"*LOGIE", "LOGIE", true},
      {"*LOGIE", "LOGIEN", false},
      {"*", "A", true},
      {"*", "", true},
      {"?", "", false},
      {"", "", true},
      {"", "A", false},
      {"HAUS", "HAUS", true},
      {"HAUS", "Haus", false},  // no case folding
      {"H\x8EUSER", "H\x8EUSER", true},
      {"H?USER", "H\x8EUSER", true},
      {"**", "", true},
      {"A*B*C", "AXBYC", true},
      {"A*B*C", "AXBYCZ", false},
      {"*A*", "BAB", true},
      {"*?", "", false},
      {"C++", "C++", true},
      {"?*?", "A", false},
      {"?*?", "AB", true},
      // A key holding a wildcard byte: it stands for itself there.
      {"A*", "A*", true},
      {"*", "*", true},
      {"?", "*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchPattern(c.pattern, c.key), c.match) << c.pattern << " / " << c.key;
    EXPECT_EQ(Recursive(c.pattern, c.key), c.match) << "rule: " << c.pattern << " / " << c.key;
  }
}

// Every pattern up to six characters over A, B, * and ? against every key
// up to six characters over A, B and *.
TEST(MatchPattern, AgreesWithTheRuleOnEverySmallPatternAndKey) {
  auto all = [](const std::string& alphabet, size_t maxLength) {
    std::vector<std::string> words{""};
    for (size_t from = 0; from < words.size(); ++from) {
      if (words[from].size() == maxLength) continue;
      for (char c : alphabet) words.push_back(words[from] + c);
    }
    return words;
  };
  const std::vector<std::string> patterns = all("AB*?", 6);
  const std::vector<std::string> keys = all("AB*", 6);
  int disagreements = 0;
  for (const std::string& p : patterns) {
    const PreparedPattern prepared = PreparePattern(p);
    for (const std::string& k : keys) {
      const bool rule = Recursive(p, k);
      if ((MatchPattern(p, k) != rule || MatchPattern(prepared, k) != rule) &&
          ++disagreements <= 10) {
        ADD_FAILURE() << "pattern '" << p << "' key '" << k << "'";
      }
    }
  }
  EXPECT_EQ(disagreements, 0);
}

// Patterns whose stars the rule would try in every combination.
TEST(MatchPattern, ManyStarsAgainstLongKeys) {
  const std::string stars = "*A*A*A*A*A*A*A*A*A*B";
  EXPECT_FALSE(MatchPattern(stars, std::string(200, 'A')));
  EXPECT_TRUE(MatchPattern(stars, std::string(200, 'A') + "B"));
  EXPECT_FALSE(MatchPattern(std::string(100, '*') + "B", std::string(300, 'A')));
  EXPECT_TRUE(MatchPattern(std::string(20, '?') + "*", std::string(20, 'Z')));
}

}  // namespace
}  // namespace qx
