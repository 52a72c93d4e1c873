#include "qxdb/sources/html_entities.h"

#include <cstdint>

#include "platform/utf8.h"
#include "qxdb/text/markup_text.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

// The longest name and number a reference may have between "&" and ";".
constexpr size_t kLongestReference = 10;

// The character of "#123", "#x7B" or a name; false when there is none.
// HTML's names come from the shared table; "apos" is XML's fifth.
bool CharacterOf(const std::string& ref, uint32_t& cp) {
  if (ref == "apos") {
    cp = '\'';
    return true;
  }
  return EntityCodePoint(ref, cp);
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
