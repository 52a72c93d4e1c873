/*
 * Splits off a drive letter first and checks only the rest, so "b:LIST" gives directory "B" and
 * file "LIST", while "B:" alone is refused as empty. A refused name leaves out as it was.
 */
#include "platform/dos_name.h"

#include <cctype>

#include "platform/cp437.h"

namespace qx {

bool ParseDosName(const std::string& name, DosName& out) {
  std::string file = name;
  std::string directory;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    directory =
        std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
    file = name.substr(2);
  }
  if (file.empty() || file == "." || file == "..") return false;
  for (char c : file) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  out.directory = directory;
  out.file = Cp437ToUtf8(file);
  return true;
}

}  // namespace qx
