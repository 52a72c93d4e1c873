/*
 * Checks the way from a UTF-8 keyword to the keys it is found by. ToCp437 first turns the text
 * into code page 437 bytes and transliterates what the page lacks; KeysOfKeyword then splits,
 * strips and folds those bytes by the character table of a profile. KeysOf runs both steps and
 * turns the keys back into UTF-8, so that the case tables stay readable. Other tests look at the
 * tables or the conversion alone. One sends typed words through the separate conversion in qx and
 * expects the same keys, so a change to either conversion or to the reader's table can break the
 * match between them.
 */
#include "qxdb/text/keyword_normalizer.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/utf8_to_cp437.h"
#include "qxdb/text/cp437_conversion.h"

namespace qxdb {
namespace {

// The keys are compared in order, and an empty list means that the keyword gives no key at all.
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
  // Keys end after 20 characters: "Bibliotheksgeschichte" has 21 and loses its last e. A hyphen is
  // dropped and joins its neighbours, so "Informationskompetenz-Zentrum" is one word, and the cut
  // takes the z and all of "Zentrum". Signs such as % and § also vanish without splitting. The
  // reader's profile gives capitals, while the editor's keeps the case.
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
  // The character literals are wrapped in int so that all elements of the list have one type;
  // otherwise the loop could not deduce it.
  for (int c : {int{'A'}, int{'Z'}, int{'a'}, int{'z'}, 0x8E, 0x99, 0x9A, 0xE1, 0x84}) {
    EXPECT_EQ(reader[c].charClass, 1) << c;
    EXPECT_EQ(editor[c].charClass, 1) << c;
  }
  EXPECT_EQ(reader[0xE1].replacement, 0xE1);  // ß stays
  // The lower-case letters whose capital the code page lacks give their base
  // letter's capital; the editor keeps them.
  const std::pair<const char*, char> folded[] = {
      {"\u00E1\u00E2\u00E0", 'A'}, {"\u00EA\u00EB\u00E8", 'E'}, {"\u00ED\u00EF\u00EE\u00EC", 'I'},
      {"\u00F3\u00F4\u00F2", 'O'}, {"\u00FA\u00FB\u00F9", 'U'}, {"\u00FF", 'Y'}};
  for (const auto& [letters, capital] : folded) {
    for (char c : qx::Utf8ToCp437(letters)) {
      // These letters lie above 0x7F in the code page. Where char is signed they would be
      // negative, hence the cast before they index the table.
      const auto b = static_cast<uint8_t>(c);
      EXPECT_EQ(reader[b].replacement, capital) << int{b};
      EXPECT_EQ(editor[b].replacement, b) << int{b};
      EXPECT_EQ(reader[b].charClass, 1) << int{b};
    }
  }
  // Their capitals are what the import makes of the capital itself, which
  // goes through the transliteration: a typed Ó and a keyword's Ó meet.
  const std::pair<const char*, const char*> capitals[] = {
      {"\u00E1\u00E2\u00E0", "\u00C1\u00C2\u00C0"},
      {"\u00EA\u00EB\u00E8", "\u00CA\u00CB\u00C8"},
      {"\u00ED\u00EF\u00EE\u00EC", "\u00CD\u00CF\u00CE\u00CC"},
      {"\u00F3\u00F4\u00F2", "\u00D3\u00D4\u00D2"},
      {"\u00FA\u00FB\u00F9", "\u00DA\u00DB\u00D9"},
      {"\u00FF", "\u0178"}};
  for (const auto& [letters, upper] : capitals) {
    const std::string lower = qx::Utf8ToCp437(letters);
    std::string fromTable;
    for (char c : lower)
      fromTable += static_cast<char>(reader[static_cast<uint8_t>(c)].replacement);
    const Cp437Text imported = ToCp437(upper);
    EXPECT_EQ(imported.bytes, fromTable) << upper;
    EXPECT_EQ(imported.transliterated, lower.size()) << upper;
  }
  // Capitals, ß and the Greek letters stay as they are.
  for (int c : {0x80, 0x8E, 0x8F, 0x90, 0x92, 0x99, 0x9A, 0xA5, 0xE0, 0xE1, 0xE3, 0xE5, 0xE6}) {
    EXPECT_EQ(reader[c].replacement, c) << c;
  }
  EXPECT_EQ(reader[0xA4].replacement, 0xA5);  // ñ -> Ñ
  EXPECT_EQ(reader[0x87].replacement, 0x80);  // ç -> Ç
  // Class 2 does not decide by itself whether a sign stays in a key. The neighbours matter too:
  // the slash stays in "1848/49" but splits "Athletes/psychology".
  for (char c : std::string(".,-/()'&+:;!\"")) {
    EXPECT_EQ(reader[static_cast<unsigned char>(c)].charClass, 2) << c;
  }
  // Control characters are class 0, so that a displayed text keeps its tabs
  // and line ends; DEL is hidden in display (class 4).
  for (int c : {0x00, 0x09, 0x0D, 0x1A, 0x1F}) EXPECT_EQ(reader[c].charClass, 0) << c;
  EXPECT_EQ(reader[0x7F].charClass, 4);
  for (int c : {int{'%'}, int{'#'}, int{'@'}, 0xB0, 0xFF}) EXPECT_EQ(editor[c].charClass, 0) << c;
}

// Keywords as real exports write them, and the keys a user types for them.
TEST(KeywordNormalizer, KeysOfRealExports) {
  const Case cases[] = {
      {Profile::kReader, "*Athletes/psychology", {"ATHLETES", "PSYCHOLOGY"}},
      {Profile::kReader,
       "Heart Diseases/diagnosis/*therapy",
       {"HEART", "DISEASES", "DIAGNOSIS", "THERAPY"}},
      {Profile::kReader, "Is it safe?", {"IS", "IT", "SAFE"}},
      {Profile::kReader, "Alzheimer\u2019s Disease", {"ALZHEIMER'S", "DISEASE"}},
      {Profile::kReader, "Alzheimer's Disease", {"ALZHEIMER'S", "DISEASE"}},
      {Profile::kReader, "Alzheimer`s", {"ALZHEIMER'S"}},
      {Profile::kReader, "Alzheimer\u00B4s", {"ALZHEIMER'S"}},
      {Profile::kReader, "\u2018quoted\u2019, \"plain\"", {"QUOTED", "PLAIN"}},
      {Profile::kReader, "Smith, J. (Ed.).", {"SMITH", "J", "ED"}},
      {Profile::kReader, "U.S.A.; e.g.", {"USA", "EG"}},
      {Profile::kReader, "[Review]", {"REVIEW"}},
      {Profile::kReader, "C++ & AT&T", {"C++", "&", "AT&T"}},
      {Profile::kReader, "3.5 mm", {"3.5", "MM"}},
      {Profile::kReader, "TCP/IP 24/7", {"TCP", "IP", "24/7"}},
      {Profile::kReader, "pH \u22120.61", {"PH", "0.61"}},
      {Profile::kReader, "8\u201310 Jahre", {"810", "JAHRE"}},
      {Profile::kReader, "Primo\u017E", {"PRIMOZ"}},
      {Profile::kReader, "\u0141ojasiewicz", {"LOJASIEWICZ"}},
      {Profile::kReader, "\u03B2-Carotin", {"\u00DFCAROTIN"}},
      {Profile::kReader, "\u03B1-Tocopherol", {"\u03B1TOCOPHEROL"}},
      {Profile::kReader, "\u03B3-Globulin", {"GGLOBULIN"}},
      {Profile::kReader, "\u041C\u043E\u0441\u043A\u0432\u0430", {"MOSKVA"}},
      {Profile::kReader, "\u5317\u4EAC", {"BEI", "JING"}},
      {Profile::kReader, "Cafe\u0301", {"CAF\u00C9"}},
      {Profile::kReader, "10\u00A0000 Schritte", {"10", "000", "SCHRITTE"}},
      {Profile::kReader, "\u00D7", {}},
      {Profile::kEditor, "Primo\u017E (Ljubljana)", {"Primoz", "Ljubljana"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysOf(c.profile, c.keyword), c.keys)
        << c.keyword << (c.profile == Profile::kReader ? " (reader)" : " (editor)");
  }
}

// A letter whose capital the code page lacks gives its base letter's capital,
// however the source writes it; letters with a capital there keep it.
TEST(KeywordNormalizer, LettersWithoutACapitalFoldToTheirBaseCapital) {
  const Case cases[] = {
      {Profile::kReader, "REVISI\u00D3N", {"REVISION"}},
      {Profile::kReader, "revisi\u00F3n", {"REVISION"}},
      {Profile::kReader, "\u0141\u00F3d\u017A", {"LODZ"}},
      {Profile::kReader, "Andaluc\u00EDa", {"ANDALUCIA"}},
      {Profile::kReader,
       "Ch\u00E2teau, fr\u00E8re, Citro\u00EBn, ma\u00EEtre, \u00FFpsilon",
       {"CHATEAU", "FRERE", "CITROEN", "MAITRE", "YPSILON"}},
      {Profile::kReader,
       "Se\u00F1ora Gar\u00E7on \u00C5se caf\u00E9",
       {"SE\u00D1ORA", "GAR\u00C7ON", "\u00C5SE", "CAF\u00C9"}},
      {Profile::kReader, "\u00C4rztliche \u00DCbersicht", {"\u00C4RZTLICHE", "\u00DCBERSICHT"}},
      {Profile::kReader,
       "Stra\u00DFe \u03C0-Meson \u00B5m",
       {"STRA\u00DFE", "\u03C0MESON", "\u00B5M"}},
      {Profile::kEditor, "revisi\u00F3n REVISI\u00D3N", {"revisi\u00F3n", "REVISION"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysOf(c.profile, c.keyword), c.keys)
        << c.keyword << (c.profile == Profile::kReader ? " (reader)" : " (editor)");
  }
}

// What the search program makes of a typed word (its console conversion, then
// the reader's table as the command reader applies it) is the key of the
// keyword, in whichever case and spelling the word is typed.
TEST(KeywordNormalizer, AWordTypedInEitherCaseMeetsItsKey) {
  const CharClassTable reader = ProfileTable(Profile::kReader);
  const struct {
    const char* keyword;
    std::vector<const char*> typed;
  } cases[] = {
      {"REVISI\u00D3N", {"revisi\u00F3n", "REVISI\u00D3N", "REVISION", "Revisio\u0301n"}},
      {"\u0141\u00F3d\u017A", {"\u0141\u00F3d\u017A", "\u0141\u00D3D\u0179", "lodz", "LODZ"}},
      {"Andaluc\u00EDa", {"andaluc\u00EDa", "ANDALUC\u00CDA", "Andalucia"}},
      {"M\u00FCller", {"m\u00FCller", "M\u00DCLLER", "Mu\u0308ller"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> keys = KeysOfKeyword(ToCp437(c.keyword).bytes, reader);
    // Without this check, an empty result for both the keyword and the typed word would pass as a
    // match.
    ASSERT_EQ(keys.size(), 1u) << c.keyword;
    for (const char* typed : c.typed) {
      // The typed word takes qx::Utf8ToCp437, not ToCp437 as the keyword does, so this also holds
      // the two conversions together.
      EXPECT_EQ(KeysOfKeyword(qx::Utf8ToCp437(typed), reader), keys) << c.keyword << " " << typed;
    }
  }
}

TEST(Cp437Conversion, WhatTheCodePageLacksIsConvertedOrListed) {
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xE1e"
  // would be read as one escape. The euro sign has no replacement, so it is left out of the bytes
  // and listed as missing, while the blank before it stays.
  const struct {
    const char* utf8;
    std::string cp437;
    std::string missing;
  } cases[] = {
      {"Gr\u00FC\u00DFe",
       "Gr\x81\xE1"
       "e",
       ""},
      {"Primo\u017E", "Primoz", ""},
      {"\u0141ojasiewicz", "Lojasiewicz", ""},
      {"\u22120.61 und 8\u201310", "-0.61 und 8-10", ""},
      {"\u201EZitat\u201C", ",,Zitat\"", ""},
      {"\u03B2 \u03BC \u03B1 \u03B3", "\xE1 \xE6 \xE0 g", ""},
      {"\u041C\u043E\u0441\u043A\u0432\u0430", "Moskva", ""},
      {"\u5317\u4EAC", "bei jing", ""},
      {"e\u0301", "\x82", ""},
      {"5 \u20AC", "5 ", "\u20AC"},
      {"a\xFF"
       "b",
       "a\xFF"
       "b",
       ""},  // not UTF-8: taken as it is
  };
  for (const auto& c : cases) {
    const Cp437Text t = ToCp437(c.utf8);
    EXPECT_EQ(t.bytes, c.cp437) << c.utf8;
    EXPECT_EQ(t.missing, c.missing) << c.utf8;
  }
}

}  // namespace
}  // namespace qxdb
