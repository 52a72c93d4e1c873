/*
 * Turns the command line's setting options into SystemSettings and an IndexShape, stopping with a
 * message at the first value it cannot accept. Text values pass through BytesOfOption, which
 * yields the bytes to be stored; the hand-over program and the work extension are checked at the
 * end, when their final values are known.
 */
#include "qxdb/build/setting_options.h"

#include <cctype>

#include "qxdb/build/hand_over_names.h"
#include "qxdb/text/cp437_conversion.h"

namespace qxdb {

Status BytesOfOption(const std::string& name, const std::string& value, std::string& bytes) {
  if (value.rfind("hex:", 0) != 0) {
    bytes = ToCp437(value).bytes;
    return Ok();
  }
  // "hex:" with nothing behind it gives an empty value; "hex:1B5B" gives the two bytes 1B and 5B.
  const std::string hex = value.substr(4);
  if (hex.size() % 2 != 0) return Error(name + ": odd number of hex digits");
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    // Both digits are tested first because std::stoi throws on a pair like "zz" and would accept
    // "+5" as 5.
    if (!std::isxdigit(static_cast<unsigned char>(hex[i])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[i + 1]))) {
      return Error(name + ": '" + hex + "' is not hex");
    }
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return Ok();
}

Status ApplySettingOptions(const Arguments& a, SystemSettings& s, IndexShape& index) {
  // at() throws for a name without a value, so it is called only after Has.
  const auto value = [&](const char* name) { return a.values.at(name); };
  if (a.Has("--drive")) {
    const std::string d = value("--drive");
    if (d.size() != 1 || !std::isalpha(static_cast<unsigned char>(d[0]))) {
      return Error("--drive needs one letter");
    }
    s.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])));
  }
  if (a.Has("--profile")) {
    const std::optional<Profile> p = ProfileByName(value("--profile"));
    if (!p) return Error("--profile must be reader or editor");
    s.profile = *p;
  }
  if (a.Has("--line-end")) {
    const std::string e = value("--line-end");
    if (e != "crlf" && e != "cr") return Error("--line-end must be crlf or cr");
    s.lineEndStyle = e == "cr" ? 3 : 0;
  }
  size_t titleSkip = s.titleSkipCount;
  if (Status st = ParseNumber(a, "--title-skip", 65535, titleSkip); !st.ok) return st;
  // The limit of 65535 is the largest uint16_t, so the cast loses nothing.
  s.titleSkipCount = static_cast<uint16_t>(titleSkip);
  if (Status st = ParseNumber(a, "--leaf-bytes", 500, index.leafBytes); !st.ok) return st;
  if (Status st = ParseNumber(a, "--index-entries", 1000, index.indexEntries); !st.ok) return st;
  // Assigned in every case: without the flag, a true set by the caller becomes false.
  index.innerBetweenLeaves = a.flags.count("--inner-between-leaves") != 0;
  const std::pair<const char*, std::string*> byteOptions[] = {
      {"--hand-over-program", &s.handOverProgram},
      {"--work-extension", &s.workFileExtension},
      {"--separator", &s.documentSeparator},
      {"--separator-name", &s.separatorName},
      {"--start-text", &s.startText},
      {"--clear-text", &s.screenClearText},
      {"--hand-over-text", &s.handOverText}};
  for (auto [name, field] : byteOptions) {
    if (!a.Has(name)) continue;
    if (Status st = BytesOfOption(name, value(name), *field); !st.ok) return st;
  }
  // Refused before a source is read.
  if (Status st = CheckHandOverProgram(s.handOverProgram, "--hand-over-program"); !st.ok) {
    return st;
  }
  return CheckWorkFileExtension(s.workFileExtension, "--work-extension");
}

}  // namespace qxdb
