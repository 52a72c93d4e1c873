// Byte layout of QXSYS.COM, the suite's configuration: one 1280-byte record.
// Words are little-endian. A string field is a length byte followed by its
// characters; a terminal text is up to 15 bytes ended by a byte 0xFF.
#pragma once

#include <cstddef>

namespace qx::sysrec {

inline constexpr size_t kRecordSize = 1280;

inline constexpr size_t kDisplayTable = 0x000;    // 256 bytes
inline constexpr size_t kCharClassTable = 0x100;  // 256 x (class, replacement)
inline constexpr size_t kCharClassEntrySize = 2;
inline constexpr size_t kScreenClearText = 0x420;
inline constexpr size_t kHandOverText = 0x430;
inline constexpr size_t kStartText = 0x440;
inline constexpr size_t kTerminalTextSize = 16;
inline constexpr size_t kDataDrive = 0x46F;
inline constexpr size_t kLineEndStyle = 0x477;
inline constexpr size_t kHandOverProgram = 0x478;  // string, up to 8
inline constexpr size_t kHandOverProgramMax = 8;
inline constexpr size_t kWorkFileExtension = 0x481;  // string, up to 7
inline constexpr size_t kWorkFileExtensionMax = 7;
inline constexpr size_t kDocumentSeparator = 0x489;  // string, up to 6
inline constexpr size_t kDocumentSeparatorMax = 6;
inline constexpr size_t kSeparatorName = 0x490;  // string, up to 6
inline constexpr size_t kSeparatorNameMax = 6;
inline constexpr size_t kTitleSkipCount = 0x497;  // word

inline constexpr unsigned char kTerminalTextEnd = 0xFF;
inline constexpr unsigned char kLineEndCrOnly = 3;

// Character classes that let a typed character pass normalisation, and the
// class that hides a character in document display.
inline constexpr unsigned char kClassLetter = 1;
inline constexpr unsigned char kClassOther = 2;
inline constexpr unsigned char kClassKept = 10;
inline constexpr unsigned char kClassHiddenInDisplay = 4;

}  // namespace qx::sysrec
