#include "platform/utf8_to_cp437.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "qxdb/text/cp437_conversion.h"

namespace qx {
namespace {

TEST(Utf8ToCp437, WhatTheCodePageLacksTakesTheFormTheImportGivesIt) {
  const struct {
    const char* what;
    std::string utf8, cp437, missing;
  } cases[] = {
      {"in the code page", "Gr\u00FC\u00DFe \u00C4",
       "Gr\x81\xE1"
       "e \x8E",
       ""},
      {"Latin capitals the code page lacks", "REVISI\u00D3N \u0141\u00D3D\u0179", "REVISION LODZ",
       ""},
      {"lower-case letters beside ones it has", "\u0141\u00F3d\u017A",
       "L\xA2"
       "dz",
       ""},
      {"typographic marks", "\u201EZitat\u201C \u2013 \u201D\u2019", ",,Zitat\" - \"'", ""},
      {"other scripts", "\u041C\u043E\u0441\u043A\u0432\u0430 \u03B3", "Moskva g", ""},
      {"each character on its own", "\u5317\u4EAC", "beijing", ""},
      {"look-alikes", "\u03B2 \u03BC \u00B4", "\xE1 \xE6 '", ""},
      {"a combining accent is composed", "Mu\u0308ller Cafe\u0301", "M\x81ller Caf\x82", ""},
      // An accent typed after one that already joined its letter is left
      // over: accents are composed in the order typed.
      {"two accents in their order", "e\u0323\u0302 \u00EA\u0323", "e \x88", "\u0323"},
      {"a canonical equivalent", "\u212B", "\x8F", ""},
      {"nothing left", "5 \u20AC \U0001F600", "5  ", "\u20AC\U0001F600"},
      {"a lone accent", "\u0301x", "x", "\u0301"},
      {"bytes that are not UTF-8", "A\xFF\xC3", "A\xFF\xC3", ""},
      {"a stray byte between accent and letter", "u\xFF\u0308", "u\xFF", "\u0308"},
  };
  for (const auto& c : cases) {
    std::string missing;
    EXPECT_EQ(Utf8ToCp437(c.utf8, &missing), c.cp437) << c.what;
    EXPECT_EQ(missing, c.missing) << c.what;
  }
}

// The table the build generates is the import's conversion: every character
// of the scripts and symbols up to U+2FFF, and every 97th beyond, comes out as
// the database tool converts it.
TEST(Utf8ToCp437, EveryCharacterComesOutAsTheImportConvertsIt) {
  std::vector<char32_t> points;
  for (char32_t cp = 0x80; cp <= 0x10FFFF; cp += cp < 0x3000 ? 1 : 97) {
    if (cp < 0xD800 || cp > 0xDFFF) points.push_back(cp);
  }
  size_t differing = 0;
  for (const char32_t cp : points) {
    std::string utf8;
    AppendUtf8(utf8, cp);
    const std::string imported = qxdb::ToCp437(utf8).bytes;
    const std::string typed = Utf8ToCp437(utf8);
    if (typed != imported && ++differing <= 10) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(cp) << ": typed '" << typed
                    << "', imported '" << imported << "'";
    }
  }
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace qx
