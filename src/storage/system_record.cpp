/*
 * Reads the one-record configuration file and unpacks it into a SystemRecord that owns copies of
 * all its values. Loading decodes the image only after a successful read, so a failed load leaves
 * the caller's record as it was.
 */
#include "storage/system_record.h"

#include <algorithm>

#include "storage/byte_order.h"
#include "storage/file_checks.h"
#include "storage/record_file.h"

namespace qx {
namespace {

std::string TerminalText(const uint8_t* field) {
  std::string text;
  // The field size bounds the scan, so a field without an end byte cannot run into the next one.
  for (size_t i = 0; i < sysrec::kTerminalTextSize; ++i) {
    if (field[i] == sysrec::kTerminalTextEnd) break;
    text += static_cast<char>(field[i]);
  }
  return text;
}

std::string LengthPrefixed(const uint8_t* field, size_t capacity) {
  // A length byte of 9 in a field of capacity 6 yields six characters.
  const size_t length = std::min<size_t>(field[0], capacity);
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

}  // namespace

void DecodeSystemRecord(const uint8_t* image, SystemRecord& r) {
  using namespace sysrec;
  std::copy(image, image + kRecordSize, r.bytes.begin());
  std::copy(image + kDisplayTable, image + kDisplayTable + 256, r.displayTable.begin());
  for (size_t c = 0; c < 256; ++c) {
    // For "A" (65) the class is at 0x182 and the replacement at 0x183.
    const uint8_t* entry = image + kCharClassTable + kCharClassEntrySize * c;
    r.charClassTable[c] = {entry[0], entry[1]};
  }
  r.screenClearText = TerminalText(image + kScreenClearText);
  r.handOverText = TerminalText(image + kHandOverText);
  r.startText = TerminalText(image + kStartText);
  r.dataDrive = static_cast<char>(image[kDataDrive]);
  r.lineEndStyle = image[kLineEndStyle];
  r.handOverProgram = LengthPrefixed(image + kHandOverProgram, kHandOverProgramMax);
  r.workFileExtension = LengthPrefixed(image + kWorkFileExtension, kWorkFileExtensionMax);
  r.documentSeparator = LengthPrefixed(image + kDocumentSeparator, kDocumentSeparatorMax);
  r.separatorName = LengthPrefixed(image + kSeparatorName, kSeparatorNameMax);
  r.titleSkipCount = GetLE16(image + kTitleSkipCount);
}

void LoadSystemRecord(Storage& st, SystemRecord& record) {
  RecordFile file;
  OpenRecordFile(st, file, kSystemFileName, sysrec::kRecordSize);
  std::array<uint8_t, sysrec::kRecordSize> image{};
  ReadRecord(st, file, 0, image.data());
  // One check covers both steps: after a failed open the read finds the file closed and sets a bad
  // status itself.
  if (st.ioStatus == kStatusOk) {
    DecodeSystemRecord(image.data(), record);
  } else {
    st.console->WriteLine(std::string(kIoErrorMessage) + kSystemFileName);
    st.fatalFlag = true;
  }
  // This overwrites ioStatus, so a caller learns of a failed load from fatalFlag.
  CloseRecordFile(st, file);
}

void SendTerminalText(Storage& st, const std::string& text) {
  if (!text.empty()) st.console->WriteRaw(text);
}

std::string SaveFileLineEnd(const SystemRecord& record) {
  return record.lineEndStyle == sysrec::kLineEndCrOnly ? "\r" : "\r\n";
}

}  // namespace qx
