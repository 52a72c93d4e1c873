/*
 * Checks how a UTF-8 keyword turns into keys under the reader and editor profiles, and the
 * character table behind that. KeysOf carries a keyword into code page 437, hands its bytes and
 * the profile's table to KeysOfKeyword, and carries the keys back to UTF-8, so that cases and
 * failure messages stay readable. The second test reads table entries directly, indexed by code
 * page 437 value.
 */
#include "qxdb/keyword_normalizer.h"

#include <gtest/gtest.h>

#include "qxdb/cp437_conversion.h"
#include "run/cp437.h"

namespace qxdb {
namespace {

struct Case {
  Profile profile;
  const char* keyword;            // UTF-8
  std::vector<std::string> keys;  // UTF-8 of the code page 437 keys
};

std::vector<std::string> KeysOf(Profile profile, const std::string& utf8) {
  std::vector<std::string> keys = KeysOfKeyword(ToCp437(utf8).bytes, ProfileTable(profile));
  for (std::string& k : keys) k = qx::Cp437ToUtf8(k);
  return keys;
}

TEST(KeywordNormalizer, TurnsKeywordsIntoTypableKeys) {
  // A space starts a new key, a hyphen just vanishes, and a key ends after 20 characters: the 21
  // letters of Bibliotheksgeschichte lose their last e. A keyword that keeps no character gives an
  // empty list, not an empty key.
  const Case cases[] = {
      {Profile::kReader, "Bahnhof", {"BAHNHOF"}},
      {Profile::kEditor, "Bahnhof", {"Bahnhof"}},
      {Profile::kReader, "Bahn-Hof", {"BAHNHOF"}},
      {Profile::kEditor, "Bahn-Hof", {"BahnHof"}},
      {Profile::kReader, "Öffentliche Bibliothek", {"ÖFFENTLICHE", "BIBLIOTHEK"}},
      {Profile::kEditor, "Öffentliche  Bibliothek", {"Öffentliche", "Bibliothek"}},
      {Profile::kReader, "Straße über Ämter", {"STRAßE", "ÜBER", "ÄMTER"}},
      {Profile::kReader, "café", {"CAFÉ"}},
      {Profile::kEditor, "löschen", {"löschen"}},
      {Profile::kReader, "Bibliotheksgeschichte", {"BIBLIOTHEKSGESCHICHT"}},
      {Profile::kReader, "Informationskompetenz-Zentrum", {"INFORMATIONSKOMPETEN"}},
      {Profile::kReader, "1848/49 (Revolution)", {"1848/49", "REVOLUTION"}},
      {Profile::kReader, "Haus*?", {"HAUS"}},
      {Profile::kReader, "a%b§c", {"ABC"}},
      {Profile::kReader, "- -", {}},
      {Profile::kReader, "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysOf(c.profile, c.keyword), c.keys)
        << c.keyword << (c.profile == Profile::kReader ? " (reader)" : " (editor)");
  }
}

TEST(Profiles, ClassifyLettersPunctuationAndControls) {
  const CharClassTable reader = ProfileTable(Profile::kReader);
  const CharClassTable editor = ProfileTable(Profile::kEditor);
  EXPECT_EQ(reader['a'].replacement, 'A');
  EXPECT_EQ(editor['a'].replacement, 'a');
  EXPECT_EQ(reader[0x84].replacement, 0x8E);  // ä -> Ä
  EXPECT_EQ(reader[0x94].replacement, 0x99);  // ö -> Ö
  EXPECT_EQ(reader[0x81].replacement, 0x9A);  // ü -> Ü
  EXPECT_EQ(reader[0x82].replacement, 0x90);  // é -> É
  EXPECT_EQ(editor[0x84].replacement, 0x84);
  // int{} gives the list one element type; char literals mixed with the hex numbers would not
  // deduce.
  for (int c : {int{'A'}, int{'Z'}, int{'a'}, int{'z'}, 0x8E, 0x99, 0x9A, 0xE1, 0x84}) {
    EXPECT_EQ(reader[c].charClass, 1) << c;
    EXPECT_EQ(editor[c].charClass, 1) << c;
  }
  EXPECT_EQ(reader[0xE1].replacement, 0xE1);  // ß stays
  // The class alone does not tell what a key keeps: slash and parentheses are both class 2, yet
  // 1848/49 (Revolution) keeps the slash and loses the parentheses.
  for (char c : std::string(".,-/()'&+:;!\"")) {
    EXPECT_EQ(reader[static_cast<unsigned char>(c)].charClass, 2) << c;
  }
  for (int c : {0x00, 0x09, 0x0D, 0x1F, 0x7F}) EXPECT_EQ(reader[c].charClass, 4) << c;
  for (int c : {int{'%'}, int{'#'}, int{'@'}, 0xB0, 0xFF}) EXPECT_EQ(editor[c].charClass, 0) << c;
}

}  // namespace
}  // namespace qxdb
