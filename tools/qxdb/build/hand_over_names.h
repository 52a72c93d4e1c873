// The two names a hand-over puts into the next-program line of QX1.BAT,
// "PROGRAM B:WORK0.EXT": the hand-over program and the work file's extension.
// Both must stay one plain word of DOS name characters, so that the work file
// stays inside the drive directory and the suite can read the line back: a
// letter, a digit or one of "_-$~", at least one and at most the field's
// length (8 for the program, 7 for the extension); no blank, no control
// character, no "." or "/" or "\\".
#pragma once

#include <string>

#include "qxdb/base/status.h"

namespace qxdb {

// name is the option or field shown in the message ("--work-extension").
Status CheckWorkFileExtension(const std::string& extension, const std::string& name);
Status CheckHandOverProgram(const std::string& program, const std::string& name);

}  // namespace qxdb
