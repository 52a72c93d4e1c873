/*
 * Turns work file text into editor text and back. Both directions handle line ends and the end
 * mark on code page 437 bytes, one byte per character.
 */
#include "qxsuite/work_file_text.h"

#include "platform/cp437.h"
#include "platform/utf8_to_cp437.h"

namespace qxsuite {
namespace {

constexpr char kEndOfText = '\x1A';
constexpr size_t kRecordSize = 128;

}  // namespace

std::string WorkFileToEditText(const std::string& workFile) {
  // Without an end mark, find gives npos and substr keeps everything.
  const std::string text = workFile.substr(0, workFile.find(kEndOfText));
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  return qx::Cp437ToUtf8(lines);
}

std::string EditTextToWorkFile(const std::string& utf8, std::string* dropped) {
  const std::string cp437 = qx::Utf8ToCp437(utf8, dropped);
  std::string out;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const char c = cp437[i];
    if (c == kEndOfText) {
      // These land behind whatever the conversion itself dropped, not in text order.
      if (dropped != nullptr) *dropped += c;
    } else if (c == '\n') {
      out += "\r\n";
    } else if (c == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') {
      // A line the editor kept with CR LF keeps one CR.
    } else {
      out += c;
    }
  }
  if (!out.empty() && !out.ends_with("\r\n")) out += "\r\n";
  // The outer modulo keeps full records unpadded: 130 bytes gain 126, 128 gain none, and empty
  // text stays empty.
  out.append((kRecordSize - out.size() % kRecordSize) % kRecordSize, kEndOfText);
  return out;
}

}  // namespace qxsuite
