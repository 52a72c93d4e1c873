/*
 * Checks the two words a hand-over writes into its batch line. Both public checks pass their own
 * length limit and reason to one shared check, which tests the length first, then the characters,
 * and quotes a refused value in readable form.
 */
#include "qxdb/build/hand_over_names.h"

#include "storage/system_record_layout.h"

namespace qxdb {
namespace {

bool IsNameCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '$' || c == '~';
}

// The name as a message can show it: printable ASCII as it is, any other
// byte as \xNN.
std::string Shown(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are taken as unsigned: a negative char would fail the range test and then index
  // outside kHex.
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // The high four bits give the first digit and the low four the second, so byte 0x1B is shown
      // as \x1B.
      out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
  }
  return out;
}

Status CheckName(const std::string& value, size_t max, const std::string& name, const char* what) {
  const std::string rule =
      " must be 1 to " + std::to_string(max) + " letters, digits or _-$~ (" + what + ")";
  if (value.empty() || value.size() > max) return Error(name + " '" + Shown(value) + "'" + rule);
  for (unsigned char c : value) {
    if (!IsNameCharacter(c)) return Error(name + " '" + Shown(value) + "'" + rule);
  }
  return Ok();
}

}  // namespace

Status CheckWorkFileExtension(const std::string& extension, const std::string& name) {
  return CheckName(extension, qx::sysrec::kWorkFileExtensionMax, name,
                   "the work file WORK0.EXT stays in the drive directory");
}

Status CheckHandOverProgram(const std::string& program, const std::string& name) {
  return CheckName(program, qx::sysrec::kHandOverProgramMax, name,
                   "QX1.BAT names it in one line with the work file");
}

}  // namespace qxdb
