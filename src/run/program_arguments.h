// The command line of the search program: nothing (the run uses the working
// directory), --version, --help, or one directory, which becomes the working
// directory before anything else happens, so that the run behaves as if it
// had been started there.
#pragma once

#include <cstdio>
#include <string>

namespace qx {

enum class ProgramRequest { kRun, kVersion, kHelp, kBadUsage };

struct ProgramArguments {
  ProgramRequest request = ProgramRequest::kRun;
  std::string directory;  // empty: the working directory as it is
};

// An argument that begins with "-" is an option; a directory of such a name
// is given as "./-name".
ProgramArguments ReadProgramArguments(int argc, const char* const* argv);

// Answers every request but kRun: the version or the help line on standard
// output (exit status 0), or the usage line on standard error (2).
int AnswerProgramRequest(const ProgramArguments& arguments, std::FILE* out, std::FILE* err);

// Makes the directory the working directory. A directory that cannot be
// entered is named with the reason on err; false then.
bool EnterDirectory(const std::string& directory, std::FILE* err);

// The line on err after a run that found no QXSYS.COM: how a database is
// opened and how one is made.
void ExplainMissingDatabase(const std::string& directory, std::FILE* err);

}  // namespace qx
