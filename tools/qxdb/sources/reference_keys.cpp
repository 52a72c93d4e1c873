/*
 * Derives search keys from the names and the title of a reference. FieldKeywords goes through the
 * authors, then the editors, then the title, as the chosen sources allow, and gives each key the
 * line it came from. FamilyNameWords finds the family name in a name by its comma or, without one,
 * by its last words, and then drops the particles. The keywords of the record are not added here,
 * whatever the sources say.
 */
#include "qxdb/sources/reference_keys.h"

#include <cctype>

#include "qxdb/sources/labelled_text.h"
#include "qxdb/sources/title_keys.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

std::string LowerAscii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsParticle(const std::string& word) {
  static const char* const kParticles[] = {"von", "vom", "zu",  "zum",   "zur", "van", "de",
                                           "der", "den", "del", "della", "di",  "da",  "du",
                                           "des", "dos", "la",  "le",    "ten", "ter"};
  const std::string w = LowerAscii(word);
  for (const char* p : kParticles) {
    if (w == p) return true;
  }
  return false;
}

bool IsSuffix(const std::string& word) {
  const std::string w = LowerAscii(word);
  return w == "jr." || w == "jr" || w == "sr." || w == "sr" || w == "ii" || w == "iii" || w == "iv";
}

// "JA", "J.A.", "J": initials as MEDLINE and Web of Science write them
// behind the family name.
bool IsInitials(const std::string& word) {
  // Full stops and hyphens may stand between the capitals, so "J.-P." passes with two letters. A
  // lower-case letter or a fourth capital makes it an ordinary word.
  size_t letters = 0;
  for (char c : word) {
    if (std::isupper(static_cast<unsigned char>(c))) {
      ++letters;
    } else if (c != '.' && c != '-') {
      return false;
    }
  }
  return letters > 0 && letters <= 3;
}

}  // namespace

std::optional<KeySources> KeySourcesByNames(const std::string& names) {
  // All three start false because the struct's own defaults are true, and a source left out of the
  // list must stay off.
  KeySources k{false, false, false};
  for (const std::string& name : SplitItems(names, ",")) {
    if (name == "keywords") {
      k.keywords = true;
    } else if (name == "authors") {
      k.authors = true;
    } else if (name == "title") {
      k.title = true;
    } else {
      return std::nullopt;
    }
  }
  return k;
}

std::vector<std::string> FamilyNameWords(const std::string& name) {
  const std::string n = Trim(name);
  if (n.empty() || IsMoreNamesMark(n)) return {};
  std::vector<std::string> family;
  const size_t comma = n.find(',');
  if (comma != std::string::npos) {
    family = SplitItems(n.substr(0, comma), " \t");
  } else {
    // Suffixes go before the test for initials, or the "II" of "Smith II" would pass as initials.
    // "Martin Luther King Jr." loses "Jr." and gives "King". One word always stays.
    std::vector<std::string> words = SplitItems(n, " \t");
    while (words.size() > 1 && IsSuffix(words.back())) words.pop_back();
    if (words.size() > 1 && IsInitials(words.back())) {
      words.pop_back();
      // Initials at the end mean the family name stands first, so all words before them belong to
      // it: "van der Berg JA" keeps three words, of which the loop below leaves "Berg".
      family = words;
    } else if (!words.empty()) {
      family = {words.back()};
    }
  }
  std::vector<std::string> keys;
  for (size_t i = 0; i < family.size(); ++i) {
    const bool last = i + 1 == family.size();
    // The last word is kept even if it is a particle, so a family name such as "Le" still gives a
    // key.
    if (!last && IsParticle(family[i])) continue;
    keys.push_back(family[i]);
  }
  return keys;
}

std::vector<SourceKeyword> FieldKeywords(const Reference& r, const KeySources& sources) {
  std::vector<SourceKeyword> keys;
  if (sources.authors) {
    for (const std::vector<ReferenceField>* names : {&r.authors, &r.editors}) {
      for (const ReferenceField& n : *names) {
        const Origin at{r.origin.file, n.line > 0 ? n.line : r.origin.line};
        for (std::string& w : FamilyNameWords(n.text)) keys.push_back({std::move(w), at});
      }
    }
  }
  if (sources.title) {
    const Origin at{r.origin.file, r.title.line > 0 ? r.title.line : r.origin.line};
    for (SourceKeyword& k : TitleKeywords(r.title.text, at, TitleLanguageByName(r.language))) {
      keys.push_back(std::move(k));
    }
  }
  return keys;
}

}  // namespace qxdb
