#include "platform/utf8_to_cp437.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "cp437_input_table.h"  // generated at build time by tools/cp437_table
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace qx {
namespace {

namespace table = cp437_table;

uint8_t CombiningClass(char32_t cp) {
  const auto* first = std::begin(table::kCombiningClasses);
  const auto* past =
      std::upper_bound(first, std::end(table::kCombiningClasses), cp,
                       [](char32_t c, const table::CombiningClassRange& r) { return c < r.first; });
  if (past == first) return 0;
  const auto& range = *std::prev(past);
  return cp <= range.last ? range.combiningClass : 0;
}

// The character that first and second compose to, or 0 when they do not.
char32_t Composed(char32_t first, char32_t second) {
  const auto* end = std::end(table::kCompositions);
  const auto* it = std::lower_bound(std::begin(table::kCompositions), end, first,
                                    [second](const table::Composition& c, char32_t f) {
                                      return c.first != f ? c.first < f : c.second < second;
                                    });
  return it != end && it->first == first && it->second == second ? it->composed : 0;
}

// Canonical composition: a character joins the last starter when nothing
// between them blocks it (a character of its combining class or a higher one).
void Compose(std::vector<char32_t>& text) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t starter = kNone;
  int between = -1;  // highest combining class since the starter; -1: none
  size_t kept = 0;
  for (const char32_t cp : text) {
    const uint8_t cls = CombiningClass(cp);
    if (starter != kNone && between < cls) {
      const char32_t composed = Composed(text[starter], cp);
      if (composed != 0) {
        text[starter] = composed;
        continue;
      }
    }
    if (cls == 0) {
      starter = kept;
      between = -1;
    } else {
      between = std::max<int>(between, cls);
    }
    text[kept++] = cp;
  }
  text.resize(kept);
}

// The code page 437 form of a character the code page lacks; empty when
// nothing is left of it.
std::string_view TransliterationOf(char32_t cp) {
  const auto* first = std::begin(table::kTransliterated);
  const auto* end = std::end(table::kTransliterated);
  const auto* it = std::lower_bound(first, end, cp);
  if (it == end || *it != cp) return {};
  const size_t i = static_cast<size_t>(it - first);
  const uint32_t from = table::kTransliterationStart[i];
  const uint32_t to = table::kTransliterationStart[i + 1];
  return {reinterpret_cast<const char*>(table::kTransliteration) + from, to - from};
}

void AppendConverted(std::vector<char32_t>& text, std::string& out, std::string* missing) {
  Compose(text);
  for (const char32_t cp : text) {
    const int byte = UnicodeToCp437(cp);
    if (byte >= 0) {
      out += static_cast<char>(byte);
      continue;
    }
    const std::string_view form = TransliterationOf(cp);
    if (!form.empty()) {
      out += form;
    } else if (missing != nullptr) {
      AppendUtf8(*missing, cp);
    }
  }
  text.clear();
}

}  // namespace

std::string Utf8ToCp437(const std::string& utf8, std::string* missing) {
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<uint8_t>(c) < 0x80; })) {
    return utf8;
  }
  std::string out;
  out.reserve(utf8.size());
  // Valid stretches are composed and converted; a stray byte stays as it is.
  std::vector<char32_t> valid;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp;
    const size_t len = DecodeUtf8(utf8, i, cp);
    if (len == 0) {
      AppendConverted(valid, out, missing);
      out += utf8[i++];
      continue;
    }
    valid.push_back(cp);
    i += len;
  }
  AppendConverted(valid, out, missing);
  return out;
}

}  // namespace qx
