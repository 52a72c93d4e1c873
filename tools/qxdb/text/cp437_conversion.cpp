#include "qxdb/text/cp437_conversion.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace qxdb {
namespace {

// Characters the code page draws with a glyph of its own that stands for them.
int LookAlike(uint32_t cp) {
  switch (cp) {
    case 0x03B2:  // Greek beta: the code page's ß
      return 0xE1;
    case 0x03BC:  // Greek mu: the code page's micro sign
      return 0xE6;
    case 0x00B4:  // acute accent written as an apostrophe
      return '\'';
    default:
      return -1;
  }
}

icu::Transliterator* ToLatin() {
  static const std::unique_ptr<icu::Transliterator> instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? std::move(t) : nullptr;
  }();
  return instance.get();
}

std::string Composed(const std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return utf8;
  const icu::UnicodeString composed = nfc->normalize(icu::UnicodeString::fromUTF8(utf8), status);
  if (U_FAILURE(status)) return utf8;
  std::string out;
  composed.toUTF8String(out);
  return out;
}

// Appends the code page form of the code points of valid UTF-8 text; a run
// the code page lacks is handed to the transliterator as a whole, so that a
// script sees its context.
void AppendConverted(const std::string& utf8, Cp437Text& out, bool transliterate) {
  std::string run;
  size_t runChars = 0;
  const auto flush = [&] {
    if (run.empty()) return;
    icu::Transliterator* latin = transliterate ? ToLatin() : nullptr;
    if (latin == nullptr) {
      out.missing += run;
    } else {
      icu::UnicodeString u = icu::UnicodeString::fromUTF8(run);
      latin->transliterate(u);
      std::string back;
      u.toUTF8String(back);
      out.transliterated += runChars;
      AppendConverted(back, out, false);
    }
    run.clear();
    runChars = 0;
  };
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp = 0;
    size_t n = qx::DecodeUtf8(utf8, at, cp);
    if (n == 0) n = 1, cp = 0xFFFD;
    int byte = LookAlike(cp);
    if (byte < 0) byte = qx::UnicodeToCp437(cp);
    if (byte >= 0) {
      flush();
      out.bytes += static_cast<char>(byte);
    } else {
      run.append(utf8, at, n);
      ++runChars;
    }
    at += n;
  }
  flush();
}

}  // namespace

bool IsAscii(std::string_view text) {
  uint8_t any = 0;
  for (char c : text) any |= static_cast<uint8_t>(c);
  return any < 0x80;
}

Cp437Text ToCp437(const std::string& utf8) {
  Cp437Text out;
  if (IsAscii(utf8)) {
    out.bytes = utf8;
    return out;
  }
  // Valid stretches are composed and converted; a stray byte stays as it is.
  std::string valid;
  for (size_t at = 0; at < utf8.size();) {
    char32_t cp;
    const size_t n = qx::DecodeUtf8(utf8, at, cp);
    if (n > 0) {
      valid.append(utf8, at, n);
      at += n;
      continue;
    }
    AppendConverted(Composed(valid), out, true);
    valid.clear();
    out.bytes += utf8[at++];
  }
  AppendConverted(Composed(valid), out, true);
  return out;
}

}  // namespace qxdb
