#include "qxdb/export/ris_writer.h"

#include "documents/status_transitions.h"
#include "platform/cp437.h"

namespace qxdb {

std::vector<std::string> LinesOfText(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

namespace {

void Field(std::string& out, const char* tag, const std::string& value) {
  out += tag;
  out += "  - ";
  out += value;
  out += '\n';
}

}  // namespace

bool IsDeleted(const CurrentDocument& document) {
  return document.status == qx::kStatusDeleted || document.status == qx::kStatusAddedThenDeleted;
}

std::string RisRecordOf(const CurrentDocument& document, const std::vector<std::string>& keys) {
  const std::vector<std::string> lines = LinesOfText(document.text);
  std::string out;
  Field(out, "TY", "GEN");
  Field(out, "ID", std::to_string(document.number));
  Field(out, "TI", lines.empty() ? "" : qx::Cp437ToUtf8(lines[0]));
  for (size_t i = 1; i < lines.size(); ++i) Field(out, "U1", qx::Cp437ToUtf8(lines[i]));
  for (const std::string& key : keys) Field(out, "KW", qx::Cp437ToUtf8(key));
  if (IsDeleted(document)) {
    Field(out, "N1", std::string("deleted (status ") + static_cast<char>(document.status) + ")");
  }
  Field(out, "ER", "");
  out += '\n';
  return out;
}

}  // namespace qxdb
