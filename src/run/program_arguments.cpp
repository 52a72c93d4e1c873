/*
 * Turns the command line into a request, answers the requests that need no run, and enters the
 * database directory. The caller does this in that order and explains a missing database only
 * after a run has failed.
 */
#include "run/program_arguments.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace qx {

ProgramArguments ReadProgramArguments(int argc, const char* const* argv) {
  ProgramArguments a;
  if (argc <= 1) return a;
  const std::string_view first = argv[1];
  // The count is tested first, so "--help DIR" is bad usage and not a request for help.
  if (argc > 2) {
    a.request = ProgramRequest::kBadUsage;
  } else if (first == "--version") {
    a.request = ProgramRequest::kVersion;
  } else if (first == "--help") {
    a.request = ProgramRequest::kHelp;
  } else if (first.empty() || first[0] == '-') {
    // An empty argument is refused here because EnterDirectory takes an empty name to mean the
    // working directory.
    a.request = ProgramRequest::kBadUsage;
  } else {
    a.directory = first;
  }
  return a;
}

int AnswerProgramRequest(const ProgramArguments& arguments, std::FILE* out, std::FILE* err) {
  switch (arguments.request) {
    case ProgramRequest::kVersion:
      std::fputs("qxsuche 1.0\n", out);
      return 0;
    case ProgramRequest::kHelp:
      std::fputs(
          "qxsuche [DIR]: Informationssuche im Verzeichnis der Datenbank (ohne DIR im "
          "aktuellen Verzeichnis)\n",
          out);
      return 0;
    default:
      std::fputs("Aufruf: qxsuche [DIR] | qxsuche --version | qxsuche --help\n", err);
      return 2;
  }
}

bool EnterDirectory(const std::string& directory, std::FILE* err) {
  if (directory.empty() || ::chdir(directory.c_str()) == 0) return true;
  // errno still holds the reason chdir failed; another library call put in between could overwrite
  // it.
  std::fprintf(err, "qxsuche: %s: %s\n", directory.c_str(), std::strerror(errno));
  return false;
}

void ExplainMissingDatabase(const std::string& directory, std::FILE* err) {
  const std::string where = directory.empty() ? "im aktuellen Verzeichnis" : "in " + directory;
  std::fprintf(err,
               "qxsuche: keine Datenbank %s (kein QXSYS.COM): qxsuche im Verzeichnis einer "
               "Datenbank starten oder es nennen (qxsuche DIR); eine Datenbank erstellt qxdb "
               "build QUELLE... --out DIR\n",
               where.c_str());
}

}  // namespace qx
