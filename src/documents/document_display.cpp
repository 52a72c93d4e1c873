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
                    const CommandState& command, DisplayState& s, bool first) {
  if (s.lineLimit == 0) {
    // Titles come from DOC.QX0 as entered, whatever the change register says.
    return StartTextChain(st, d, /*fromDocFile=*/true, cursor.document, s.chain);
  }
  if (first) return FetchDocument(st, d, history, cursor, command, s.chain);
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

// The document whose first record is in the chain: its rule, number line,
// title and text lines.
void PutDocument(Storage& st, DocumentFiles& d, const SystemRecord& config, uint16_t document,
                 DisplayState& s) {
  Console& console = *st.console;
  s.column = 0;
  s.separatorPending = s.lineLimit != 0;
  s.textPosition = 0;
  s.chainEnded = false;
  s.remaining = static_cast<int16_t>(s.lineLimit + 1);

  PutRule(console, config, s, '=');
  if (!s.continues) return;
  PutDisplayChar(console, config, s, ' ');
  if (!s.continues) return;
  WriteNumber(console, document);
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

}  // namespace

bool ShowDocument(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                  const SystemRecord& config, const CommandState& command, DisplayState& s,
                  bool first) {
  if (!GetFirstRecord(st, d, history, cursor, command, s, first) || st.fatalFlag) return false;
  PutDocument(st, d, config, cursor.document, s);
  return !st.fatalFlag && s.continues;
}

bool ShowDocuments(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                   const SystemRecord& config, const CommandState& command) {
  const uint8_t code = command.commandCode;
  DisplayState s;
  if (code == kCmdTitel) {
    uint16_t lines = 0;
    if (!ValueAsNumber(*st.console, command.value, lines)) return false;
    s.lineLimit = static_cast<int16_t>(lines);
  } else {
    s.lineLimit = kWholeText;
  }
  st.console->Write("\n");
  const bool numbered = code == kCmdZ;
  bool more = numbered || FirstInSelection(st, history, cursor);
  for (bool first = true; more && !st.fatalFlag; first = false) {
    if (!ShowDocument(st, d, history, cursor, config, command, s, first) || numbered) break;
    more = NextInSelection(st, history, cursor);
  }
  return true;
}

}  // namespace qx
