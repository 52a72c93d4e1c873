#include "qxdb/sources/html_entities.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "platform/utf8.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The longest name and number a reference may have between "&" and ";".
constexpr size_t kLongestReference = 10;

// The names of U+00A0 ... U+00FF in their order.
constexpr const char* kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The names of U+0391 ... U+03C9 in their order (U+03A2 has none).
constexpr const char* kGreekNames[] = {
    "Alpha",   "Beta",    "Gamma",   "Delta", "Epsilon", "Zeta",    "Eta",    "Theta",   "Iota",
    "Kappa",   "Lambda",  "Mu",      "Nu",    "Xi",      "Omicron", "Pi",     "Rho",     nullptr,
    "Sigma",   "Tau",     "Upsilon", "Phi",   "Chi",     "Psi",     "Omega",  nullptr,   nullptr,
    nullptr,   nullptr,   nullptr,   nullptr, nullptr,   "alpha",   "beta",   "gamma",   "delta",
    "epsilon", "zeta",    "eta",     "theta", "iota",    "kappa",   "lambda", "mu",      "nu",
    "xi",      "omicron", "pi",      "rho",   "sigmaf",  "sigma",   "tau",    "upsilon", "phi",
    "chi",     "psi",     "omega"};

const std::map<std::string, uint32_t>& NamedReferences() {
  static const std::map<std::string, uint32_t> names = [] {
    std::map<std::string, uint32_t> m = {
        {"amp", '&'},       {"lt", '<'},        {"gt", '>'},       {"quot", '"'},
        {"apos", '\''},     {"OElig", 0x152},   {"oelig", 0x153},  {"Scaron", 0x160},
        {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},   {"circ", 0x2C6},
        {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},  {"thinsp", 0x2009},
        {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},   {"rlm", 0x200F},
        {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
        {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E},
        {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},  {"hellip", 0x2026},
        {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033}, {"lsaquo", 0x2039},
        {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122}, {"larr", 0x2190},
        {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},  {"harr", 0x2194},
        {"minus", 0x2212},  {"radic", 0x221A},  {"infin", 0x221E}, {"asymp", 0x2248},
        {"ne", 0x2260},     {"equiv", 0x2261},  {"le", 0x2264},    {"ge", 0x2265},
        {"sum", 0x2211},    {"prod", 0x220F},   {"part", 0x2202},  {"deg", 0xB0}};
    for (uint32_t i = 0; i < std::size(kLatin1Names); ++i) m[kLatin1Names[i]] = 0xA0 + i;
    for (uint32_t i = 0; i < std::size(kGreekNames); ++i) {
      if (kGreekNames[i] != nullptr) m[kGreekNames[i]] = 0x391 + i;
    }
    return m;
  }();
  return names;
}

bool IsCharacter(uint32_t cp) { return cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// The character of "#123", "#x7B" or a name; false when there is none.
bool CharacterOf(const std::string& ref, uint32_t& cp) {
  if (ref.size() >= 2 && ref[0] == '#') {
    const bool hex = ref[1] == 'x' || ref[1] == 'X';
    const size_t from = hex ? 2 : 1;
    if (from >= ref.size()) return false;
    uint32_t value = 0;
    for (size_t i = from; i < ref.size(); ++i) {
      const char c = ref[i];
      uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (hex && c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (hex && c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
      value = value * (hex ? 16 : 10) + digit;
      if (value > 0x10FFFF) return false;
    }
    cp = value;
    return IsCharacter(cp);
  }
  const auto& names = NamedReferences();
  const auto it = names.find(ref);
  if (it == names.end()) return false;
  cp = it->second;
  return true;
}

// The ";" at s[at] ends a character reference.
bool EndsReference(const std::string& s, size_t at) {
  if (s[at] != ';') return false;
  // Only the few characters a reference can span are looked at.
  const size_t from = at > kLongestReference + 1 ? at - kLongestReference - 1 : 0;
  size_t amp = at;
  while (amp > from && s[amp - 1] != '&') --amp;
  if (amp == from || amp == at) return false;
  --amp;
  uint32_t cp = 0;
  return CharacterOf(s.substr(amp + 1, at - amp - 1), cp);
}

// Decoded and trimmed: a reference may have stood for a blank.
void Decode(std::string& text) {
  if (text.find('&') != std::string::npos) text = Trim(DecodeHtmlEntities(text));
}

template <typename Item, typename Text>
void DecodeItems(std::vector<Item>& items, Text text) {
  for (Item& item : items) Decode(text(item));
  std::erase_if(items, [&](Item& item) { return text(item).empty(); });
}

}  // namespace

std::string DecodeHtmlEntities(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      const size_t end = text.find(';', i + 1);
      uint32_t cp = 0;
      if (end != std::string::npos && end - i - 1 <= kLongestReference && end > i + 1 &&
          CharacterOf(text.substr(i + 1, end - i - 1), cp)) {
        qx::AppendUtf8(out, cp < 0x20 || cp == 0x7F ? ' ' : cp);
        i = end + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::vector<std::string> SplitItemsKeepingReferences(const std::string& s,
                                                     const std::string& separators) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t at = 0; at <= s.size(); ++at) {
    if (at < s.size() && (separators.find(s[at]) == std::string::npos || EndsReference(s, at))) {
      continue;
    }
    std::string item = Trim(s.substr(start, at - start));
    if (!item.empty()) items.push_back(std::move(item));
    start = at + 1;
  }
  return items;
}

bool HoldsOutsideReferences(const std::string& s, char c) {
  for (size_t at = s.find(c); at != std::string::npos; at = s.find(c, at + 1)) {
    if (!EndsReference(s, at)) return true;
  }
  return false;
}

void DecodeReferenceEntities(Reference& r) {
  if (r.wholeText) return;
  for (ReferenceField* f : {&r.title, &r.year, &r.journal, &r.volume, &r.issue, &r.pages,
                            &r.publisher, &r.place, &r.doi, &r.url, &r.isbnIssn, &r.abstract}) {
    Decode(f->text);
  }
  const auto fieldText = [](ReferenceField& f) -> std::string& { return f.text; };
  DecodeItems(r.authors, fieldText);
  DecodeItems(r.editors, fieldText);
  DecodeItems(r.keywords, [](SourceKeyword& k) -> std::string& { return k.text; });
  Decode(r.language);
}

}  // namespace qxdb
