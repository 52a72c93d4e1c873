#include "documents/document_display.h"

#include <string_view>

#include "documents/document_format.h"
#include "documents/fetch_document.h"
#include "storage/command_codes.h"

namespace qx {
namespace {

constexpr int16_t kWholeText = 32000;
// The number line's columns before the title: a blank, the number in five
// columns and two blanks.
constexpr uint8_t kTitleColumn = 8;

bool GetFirstRecord(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                    uint8_t& commandCode, const SearchValue& value, DisplayState& s, bool first) {
  if (s.lineLimit == 0) {
    // Titles come from DOC.QX0 as entered, whatever the change register says.
    return StartTextChain(st, d, /*fromDocFile=*/true, cursor.document, s.chain);
  }
  if (first) return FetchDocument(st, d, history, cursor, commandCode, value, s.chain);
  return FetchDocumentText(st, d, cursor.document, s.chain);
}

// The number right-aligned in five columns, then two blanks: a number has
// at most five digits.
void WriteNumber(Console& console, uint16_t document) {
  char number[7] = {' ', ' ', ' ', ' ', ' ', ' ', ' '};
  unsigned rest = document;
  for (size_t i = 5; i-- > 0;) {
    number[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
    if (rest == 0) break;
  }
  console.Write(std::string_view(number, sizeof number));
}

}  // namespace

void ShowDocument(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                  const SystemRecord& config, uint8_t& commandCode, const SearchValue& value,
                  DisplayState& s, bool first, bool& ok) {
  Console& console = *st.console;
  ok = GetFirstRecord(st, d, history, cursor, commandCode, value, s, first);
  if (!ok || st.fatalFlag) return;
  s.column = 0;
  s.separatorPending = s.lineLimit != 0;
  s.textPosition = 0;
  s.chainEnded = false;
  s.remaining = static_cast<int16_t>(s.lineLimit + 1);

  PutRule(console, config, s, '=');
  if (!s.continues) return;
  PutDisplayChar(console, config, s, ' ');
  if (!s.continues) return;
  WriteNumber(console, cursor.document);
  s.column = kTitleColumn;
  s.lastChar = '?';

  for (uint16_t i = 0; i < config.titleSkipCount; ++i) {
    NextDisplayChar(st, d, config, s, /*translate=*/false);
    if (st.fatalFlag) return;
  }
  while (!st.fatalFlag && s.remaining > 0) {
    const uint8_t c = NextDisplayChar(st, d, config, s, /*translate=*/true);
    if (st.fatalFlag) return;  // nothing is shown of a record that could not be read
    if (c == docfmt::kEndOfText) {
      if (s.lastChar != kCarriageReturn) PutDisplayChar(console, config, s, kCarriageReturn);
      return;
    }
    PutDisplayChar(console, config, s, c);
    if (!s.continues) return;
    if (s.lastChar == kCarriageReturn) {
      if (s.separatorPending) {
        PutRule(console, config, s, '-');
        s.separatorPending = false;
        if (!s.continues) return;
      }
      --s.remaining;
    }
  }
}

void ShowDocuments(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                   const SystemRecord& config, uint8_t& commandCode, const SearchValue& value) {
  // FetchDocument may refuse the command; the kind of display stays.
  const uint8_t code = commandCode;
  DisplayState s;
  if (code == kCmdTitel) {
    uint16_t lines = 0;
    if (!ValueAsNumber(*st.console, value, lines)) {
      commandCode = kCmdRefused;
      return;
    }
    s.lineLimit = static_cast<int16_t>(lines);
  } else {
    s.lineLimit = kWholeText;
  }
  st.console->Write("\n");
  const bool numbered = code == kCmdZ;
  bool ok = true;
  if (!numbered) OpenSelection(st, history, cursor, ok);
  for (bool first = true; ok && !st.fatalFlag; first = false) {
    ShowDocument(st, d, history, cursor, config, commandCode, value, s, first, ok);
    if (st.fatalFlag || !s.continues || !ok || numbered) return;
    cursor.entryOffset = static_cast<uint16_t>(cursor.entryOffset + 2);
    LoadEntry(st, history, cursor, ok);
  }
}

}  // namespace qx
