/*
 * Picks keywords out of a title by dropping the words that say little. TitleKeywords splits the
 * title, strips each word's edge marks and asks IsStopWord about the rest; IsStopWord lowers the
 * word and looks it up in the lists that the language lets in. TitleLanguageByName turns a
 * language name into that choice, and an unknown name widens the filter to both lists instead of
 * switching it off. The keywords keep the case of the title, since lowering serves comparisons
 * alone.
 */
#include "qxdb/sources/title_keys.h"

#include <cctype>
#include <set>

#include "platform/utf8.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The entries have to be lower case, as IsStopWord lowers a word before the lookup; an entry with
// a capital letter A to Z would never match. The set is built at the first call and shared after
// that.
const std::set<std::string>& GermanStopWords() {
  static const std::set<std::string> words = {
      "der",    "die",     "das",     "des",    "dem",    "den",    "ein",    "eine",     "einer",
      "eines",  "einem",   "einen",   "und",    "oder",   "aber",   "sowie",  "im",       "in",
      "ins",    "am",      "an",      "ans",    "auf",    "aus",    "bei",    "beim",     "mit",
      "nach",   "von",     "vom",     "zu",     "zum",    "zur",    "für",    "über",     "unter",
      "um",     "durch",   "gegen",   "ohne",   "vor",    "bis",    "seit",   "zwischen", "als",
      "wie",    "ist",     "sind",    "war",    "waren",  "wird",   "werden", "wurde",    "wurden",
      "hat",    "haben",   "sein",    "seine",  "seiner", "seinen", "ihr",    "ihre",     "ihrer",
      "ihren",  "sich",    "nicht",   "kein",   "keine",  "auch",   "so",     "es",       "sie",
      "er",     "wir",     "man",     "dass",   "daß",    "ob",     "was",    "wer",      "wo",
      "welche", "welcher", "welches", "dieser", "diese",  "dieses", "diesem", "diesen",   "zwei",
      "drei",   "neue",    "neuen",   "neuer",  "neues",  "bzw",    "usw",    "vs",       "aller",
      "alle",   "allen",   "mehr"};
  return words;
}

const std::set<std::string>& EnglishStopWords() {
  static const std::set<std::string> words = {
      "a",       "an",      "the",     "and",    "or",     "but",     "nor",   "of",      "in",
      "on",      "at",      "to",      "for",    "from",   "by",      "with",  "without", "about",
      "as",      "into",    "onto",    "over",   "under",  "between", "among", "amongst", "via",
      "vs",      "versus",  "through", "during", "after",  "before",  "upon",  "within",  "toward",
      "towards", "against", "is",      "are",    "was",    "were",    "be",    "been",    "being",
      "has",     "have",    "had",     "do",     "does",   "did",     "can",   "could",   "may",
      "might",   "will",    "would",   "shall",  "should", "it",      "its",   "this",    "that",
      "these",   "those",   "their",   "his",    "her",    "our",     "your",  "my",      "we",
      "they",    "he",      "she",     "you",    "not",    "no",      "than",  "then",    "there",
      "how",     "what",    "which",   "who",    "whom",   "whose",   "why",   "when",    "where",
      "whether", "if",      "so",      "all",    "any",    "some",    "more",  "most",    "other",
      "such",    "new",     "two",     "three",  "one"};
  return words;
}

// Punctuation a word carries at its edges in titles, ASCII and typographic.
constexpr const char* kEdgeMarks[] = {".",      ",",      ";",      ":",      "!",      "?",
                                      "(",      ")",      "[",      "]",      "{",      "}",
                                      "'",      "\"",     "-",      "/",      "*",      "\u201C",
                                      "\u201D", "\u201E", "\u2018", "\u2019", "\u201A", "\u00AB",
                                      "\u00BB", "\u2039", "\u203A", "\u2013", "\u2014", "\u2026"};

// Goes round until a pass cuts nothing, since one mark can hide another: "Wort.)" loses ")" in the
// first pass and "." in the second. A mark is taken from one end at a time, and a word of marks
// alone comes out empty.
std::string WithoutEdgeMarks(std::string w) {
  for (bool cut = true; cut && !w.empty();) {
    cut = false;
    for (const char* mark : kEdgeMarks) {
      const std::string m = mark;
      if (w.size() >= m.size() && w.compare(0, m.size(), m) == 0) {
        w.erase(0, m.size());
        cut = true;
      } else if (w.size() >= m.size() && w.compare(w.size() - m.size(), m.size(), m) == 0) {
        w.erase(w.size() - m.size());
        cut = true;
      }
    }
  }
  return w;
}

// Lower case of ASCII letters and of the German capitals.
std::string Lower(const std::string& w) {
  std::string out;
  for (size_t at = 0; at < w.size();) {
    char32_t cp = 0;
    size_t n = qx::DecodeUtf8(w, at, cp);
    // A byte that does not decode is taken by itself, so that the loop always moves on.
    if (n == 0) n = 1, cp = static_cast<uint8_t>(w[at]);
    if (cp < 0x80) {
      out += static_cast<char>(std::tolower(static_cast<int>(cp)));
    } else if (cp == 0xC4 || cp == 0xD6 || cp == 0xDC) {
      // Ä, Ö and Ü lie 0x20 below their small forms: U+00C4 becomes U+00E4. Other characters
      // outside ASCII are copied as they are, "ß" among them.
      qx::AppendUtf8(out, cp + 0x20);
    } else {
      out.append(w, at, n);
    }
    at += n;
  }
  return out;
}

}  // namespace

TitleLanguage TitleLanguageByName(const std::string& name) {
  std::string n = Lower(Trim(name));
  // rfind with position 0 tests for a prefix, so "de-AT", lowered to "de-at", counts as German.
  if (n == "de" || n == "ger" || n == "deu" || n == "german" || n == "deutsch" ||
      n.rfind("de-", 0) == 0 || n.rfind("de_", 0) == 0 || n == "ngerman") {
    return TitleLanguage::kGerman;
  }
  if (n == "en" || n == "eng" || n == "english" || n.rfind("en-", 0) == 0 ||
      n.rfind("en_", 0) == 0 || n == "american" || n == "british") {
    return TitleLanguage::kEnglish;
  }
  return TitleLanguage::kUnknown;
}

bool IsStopWord(const std::string& utf8Word, TitleLanguage language) {
  const std::string w = Lower(WithoutEdgeMarks(utf8Word));
  // Without a known language both lists apply: the German noun "Not" is then dropped as the
  // English "not", while under kGerman it stays.
  const bool german = language != TitleLanguage::kEnglish && GermanStopWords().count(w) != 0;
  const bool english = language != TitleLanguage::kGerman && EnglishStopWords().count(w) != 0;
  return german || english;
}

std::vector<SourceKeyword> TitleKeywords(const std::string& title, const Origin& origin,
                                         TitleLanguage language) {
  std::vector<SourceKeyword> out;
  for (const std::string& word : SplitItems(title, " \t/")) {
    const std::string bare = WithoutEdgeMarks(word);
    // The length is tested after stripping, so "B." goes as a word of one character. A word that
    // occurs twice in the title is pushed twice.
    if (CharCount(bare) < 2 || IsStopWord(bare, language)) continue;
    out.push_back({bare, origin});
  }
  return out;
}

}  // namespace qxdb
