// QXSYS.COM, the suite's configuration, held in memory for the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "storage/storage.h"
#include "storage/system_record_layout.h"

namespace qx {

struct CharClass {
  uint8_t cls = 0;
  uint8_t replacement = 0;
};

struct SystemRecord {
  std::array<uint8_t, sysrec::kRecordSize> bytes{};  // the record as read

  std::array<uint8_t, 256> displayTable{};
  std::array<CharClass, 256> charClassTable{};
  std::string screenClearText;  // bytes up to the first 0xFF
  std::string handOverText;
  std::string startText;
  char dataDrive = 0;
  uint8_t lineEndStyle = 0;
  std::string handOverProgram;    // at most 8 characters
  std::string workFileExtension;  // at most 7
  std::string documentSeparator;  // at most 6 bytes
  std::string separatorName;      // at most 6
  uint16_t titleSkipCount = 0;
};

inline constexpr const char* kSystemFileName = "QXSYS.COM";

// Fills the fields from a 1280-byte image. A string's length byte beyond its
// field's capacity is taken as the capacity.
void DecodeSystemRecord(const uint8_t* image, SystemRecord& record);

// Reads QXSYS.COM from the current drive. On failure writes
// "Schreib/Lesefehler auf Datei: QXSYS.COM" (no status, no wait) and sets the
// fatal flag.
void LoadSystemRecord(Storage& st, SystemRecord& record);

// Writes a terminal text's bytes unconverted, without a line end.
void SendTerminalText(Storage& st, const std::string& text);

// The line end that save files use: CR alone for style 3, else CR LF.
std::string SaveFileLineEnd(const SystemRecord& record);

}  // namespace qx
