/*
 * Turns marked-up text into plain text by three separate functions: one decodes entities, one
 * drops inline tags, one collapses blanks. Each makes a single pass and shares no state with the
 * others, so the caller chooses which to use and in what order. What is not recognised as an
 * entity or an inline tag stays in the text as it was.
 */
#include "qxdb/text/markup_text.h"

#include <libxml/HTMLparser.h>

#include <array>
#include <cctype>
#include <cstdint>

#include "platform/utf8.h"

namespace qxdb {
namespace {

// The longest entity name HTML defines is 8 characters ("thetasym"); a
// numeric one needs at most "#x10FFFF".
constexpr size_t kLongestEntity = 10;

// The cast matters for bytes from 0x80 up: where char is signed they would be negative, for which
// std::isalnum is undefined.
bool IsAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

bool IsCharacter(uint32_t cp) { return cp != 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// Entries must be lower case, because IsInlineTagName lowers only the name it compares with them.
constexpr std::array<std::string_view, 14> kInlineTags = {
    "i", "b", "em", "strong", "u", "sup", "sub", "sc", "span", "p", "br", "italic", "bold", "div"};

bool IsInlineTagName(std::string_view name) {
  // Behind either prefix any name counts as long as it is not empty. The prefix itself must be
  // lower case, unlike the names in the list.
  for (std::string_view space : {std::string_view("jats:"), std::string_view("mml:")}) {
    if (name.rfind(space, 0) == 0) return name.size() > space.size();
  }
  for (std::string_view tag : kInlineTags) {
    if (name.size() != tag.size()) continue;
    bool same = true;
    for (size_t i = 0; i < tag.size() && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(name[i])) == tag[i];
    }
    if (same) return true;
  }
  return false;
}

// The length of the inline tag at text[at] ('<'), or 0 when none starts there.
size_t InlineTagAt(std::string_view text, size_t at) {
  // "<i>" gives 3, "</sub>" 6 and "<br/>" 5. In "a < b" the name is empty, so the result is 0 and
  // the sign stays text.
  size_t i = at + 1;
  if (i < text.size() && text[i] == '/') ++i;
  const size_t nameStart = i;
  while (i < text.size() && (IsAsciiAlnum(text[i]) || text[i] == ':' || text[i] == '-')) ++i;
  if (!IsInlineTagName(text.substr(nameStart, i - nameStart))) return 0;
  if (i >= text.size()) return 0;
  if (text[i] == '>') return i + 1 - at;
  if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') return i + 2 - at;
  if (text[i] != ' ') return 0;
  // Attributes: up to the '>', which may not be far and may not follow a
  // second '<'.
  constexpr size_t kLongestAttributes = 200;
  for (size_t j = i; j < text.size() && j - i <= kLongestAttributes; ++j) {
    if (text[j] == '<') return 0;
    if (text[j] == '>') return j + 1 - at;
  }
  return 0;
}

}  // namespace

bool EntityCodePoint(std::string_view name, uint32_t& cp) {
  if (name.empty()) return false;
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const size_t from = hex ? 2 : 1;
    if (from >= name.size()) return false;
    uint32_t value = 0;
    for (size_t i = from; i < name.size(); ++i) {
      const char c = name[i];
      uint32_t digit = 0;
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
      // Tested after every digit, so the next multiplication starts from at most 0x10FFFF; times
      // 16 plus 15 that still fits 32 bits, however many digits follow.
      if (value > 0x10FFFF) return false;
    }
    cp = value;
    // cp is already written when this returns false, so a caller may use it only after true.
    return IsCharacter(cp);
  }
  for (char c : name) {
    if (!IsAsciiAlnum(c)) return false;
  }
  // htmlEntityLookup expects a zero-terminated string, which a view into longer text is not.
  const std::string zero(name);
  const htmlEntityDesc* entity = htmlEntityLookup(reinterpret_cast<const xmlChar*>(zero.c_str()));
  if (entity == nullptr) return false;
  cp = entity->value;
  return IsCharacter(cp);
}

std::string DecodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const size_t semicolon = text.find(';', i + 1);
    uint32_t cp = 0;
    if (semicolon != std::string_view::npos && semicolon - i - 1 <= kLongestEntity &&
        EntityCodePoint(text.substr(i + 1, semicolon - i - 1), cp)) {
      qx::AppendUtf8(out, static_cast<char32_t>(cp));
      // Continues behind the semicolon without reading the decoded character again, so "&amp;lt;"
      // becomes "&lt;" and not "<".
      i = semicolon;
    } else {
      out += '&';
    }
  }
  return out;
}

std::string DropInlineTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool wordEnded = false;  // a paragraph or line break came since the last character
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t tag = text[i] == '<' ? InlineTagAt(text, i) : 0;
    if (tag == 0) {
      // The blank is added only between two characters that would otherwise touch: "one<br>two"
      // gives "one two", while "H<sub>2</sub>O" gives "H2O".
      if (wordEnded && !out.empty() && out.back() != ' ' && text[i] != ' ') out += ' ';
      wordEnded = false;
      out += text[i];
      continue;
    }
    // The view leaves out the '<' but keeps the closing '>', which the entry "p>" relies on.
    const std::string_view name = text.substr(i + 1, tag - 1);
    for (std::string_view breaking : {"br", "p>", "p ", "/p", "jats:p", "/jats:p", "div", "/div"}) {
      if (name.rfind(breaking, 0) == 0) wordEnded = true;
    }
    // One less than the tag's length, as the loop's own step adds the last one.
    i += tag - 1;
  }
  return out;
}

std::string CollapseBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      // Only remembered here and written before the next character, so blanks at either end
      // vanish: " a  b " gives "a b".
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace qxdb
