// The characters of document display: taken one at a time from a text's
// chain through the configuration's display table, and put on the console in
// lines of at most 80 columns with a paging question before every 23rd line.
#pragma once

#include <cstdint>

#include "documents/document_files.h"
#include "documents/text_chain.h"
#include "platform/console.h"
#include "storage/storage.h"
#include "storage/system_record.h"

namespace qx {

inline constexpr uint8_t kDisplayColumns = 80;
// Lines shown before the paging question.
inline constexpr uint8_t kLinesPerPage = 22;
inline constexpr uint8_t kTabWidth = 8;
inline constexpr uint8_t kCarriageReturn = 13;
inline constexpr uint8_t kTab = 9;
inline constexpr int kRuleLength = 75;

// The state of one display command.
struct DisplayState {
  int16_t lineLimit = 0;  // text lines after the title; 0: titles only
  int16_t remaining = 0;  // line ends still to show of the current document
  uint8_t lineCount = 0;  // lines begun since the command began or the last question
  uint8_t column = 0;     // column of the next character, 0 to 80
  uint8_t lastChar = 0;   // the last character put
  bool continues = true;  // false once the paging question was answered yes
  bool separatorPending = false;
  uint8_t textPosition = 0;  // of the last character taken from the record, 1 to 247
  bool chainEnded = false;   // the last record's text is used up
  TextChain chain;
};

// The next character of the text. Untranslated it is the text byte as it
// stands; translated it goes through displayTable, and characters of class 4
// and control characters other than tab are passed over. A carriage return
// and the end mark 0x1A are the text's own structure and are never passed
// over, and behind the last record of the chain every character is the end
// mark. After a reported failure the character means nothing.
uint8_t NextDisplayChar(Storage& st, DocumentFiles& d, const SystemRecord& config, DisplayState& s,
                        bool translate);

// Puts one character: a carriage return as a line break; the column follows
// tabs to multiples of 8 and starts again at 80, where the terminal wraps.
// Before every new line after the 22nd since the last question it asks
// "Genug gesehen? "; a yes stops all further output of the command.
void PutDisplayChar(Console& console, const SystemRecord& config, DisplayState& s, uint8_t c);

// A rule of 75 characters ended by a line break; not on the command's first
// line, nor for titles only.
void PutRule(Console& console, const SystemRecord& config, DisplayState& s, uint8_t c);

}  // namespace qx
