/*
 * Builds the record in a zeroed buffer: first the two character tables, then drive, line end and
 * title count, then the text fields at their fixed offsets. Two helpers write the texts, one
 * padding with an end byte and one putting a length in front. On an error the buffer is left
 * partly filled, so a caller may use it only when the status is ok.
 */
#include "qxdb/build/system_record_writer.h"

#include <cctype>

#include "qxdb/build/hand_over_names.h"
#include "storage/byte_order.h"
#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

namespace sr = qx::sysrec;

// The limit leaves room for at least one end byte: a text of 15 bytes gets one, a text of 3 bytes
// gets 13.
Status PutTerminalText(std::vector<uint8_t>& rec, size_t offset, const std::string& text,
                       const char* name) {
  if (text.size() > sr::kTerminalTextSize - 1) {
    return Error(std::string(name) + " is longer than 15 bytes");
  }
  for (size_t i = 0; i < sr::kTerminalTextSize; ++i) {
    rec[offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : sr::kTerminalTextEnd;
  }
  return Ok();
}

// Stores a length byte and then the text, so the field takes up to max + 1 bytes; "TXT" becomes 3,
// T, X, T. The rest of the field keeps the zeros of the caller's assign.
Status PutString(std::vector<uint8_t>& rec, size_t offset, size_t max, const std::string& text,
                 const char* name) {
  if (text.size() > max) {
    return Error(std::string(name) + " is longer than " + std::to_string(max) + " bytes");
  }
  rec[offset] = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i) rec[offset + 1 + i] = static_cast<uint8_t>(text[i]);
  return Ok();
}

}  // namespace

Status MakeSystemRecord(const SystemSettings& s, std::vector<uint8_t>& rec) {
  rec.assign(sr::kRecordSize, 0);
  for (int c = 0; c < 256; ++c) rec[sr::kDisplayTable + c] = static_cast<uint8_t>(c);
  const CharClassTable table = s.charClassTable ? *s.charClassTable : ProfileTable(s.profile);
  // Two bytes per character, class then replacement: those of character 65 lie at 130 and 131 of
  // the table.
  for (int c = 0; c < 256; ++c) {
    rec[sr::kCharClassTable + 2 * c] = table[c].charClass;
    rec[sr::kCharClassTable + 2 * c + 1] = table[c].replacement;
  }
  if (!std::isalpha(static_cast<unsigned char>(s.drive))) {
    return Error(std::string("drive '") + s.drive + "' is not a letter");
  }
  rec[sr::kDataDrive] = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(s.drive)));
  rec[sr::kLineEndStyle] = s.lineEndStyle;
  qx::PutLE16(&rec[sr::kTitleSkipCount], s.titleSkipCount);
  // The initializers all run, in the order written, even after one has failed; the loop below
  // returns the first failure in that order.
  const Status checks[] = {
      PutTerminalText(rec, sr::kStartText, s.startText, "start text"),
      PutTerminalText(rec, sr::kScreenClearText, s.screenClearText, "clear text"),
      PutTerminalText(rec, sr::kHandOverText, s.handOverText, "hand-over text"),
      PutString(rec, sr::kHandOverProgram, sr::kHandOverProgramMax, s.handOverProgram,
                "hand-over program"),
      PutString(rec, sr::kWorkFileExtension, sr::kWorkFileExtensionMax, s.workFileExtension,
                "work file extension"),
      PutString(rec, sr::kDocumentSeparator, sr::kDocumentSeparatorMax, s.documentSeparator,
                "separator"),
      PutString(rec, sr::kSeparatorName, sr::kSeparatorNameMax, s.separatorName, "separator name"),
  };
  for (const Status& st : checks) {
    if (!st.ok) return st;
  }
  if (Status st = CheckHandOverProgram(s.handOverProgram, "hand-over program"); !st.ok) return st;
  return CheckWorkFileExtension(s.workFileExtension, "work file extension");
}

}  // namespace qxdb
