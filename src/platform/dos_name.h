// Drive-qualified DOS names and where they lie on the host: "X:NAME" is the
// file NAME in the subdirectory X of the current directory, a name without a
// drive lies in the current directory itself.
#pragma once

#include <string>

namespace qx {

struct DosName {
  std::string directory;  // relative to the current directory: "" or "B"
  std::string file;       // host spelling (UTF-8) of the name's file part
};

// Splits and validates a name. False for a bad name: empty, a name with "/",
// "\", a ":" other than the drive's, a control character, "." or "..".
bool ParseDosName(const std::string& name, DosName& out);

}  // namespace qx
