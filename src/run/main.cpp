// Entry point of the search program. It takes --version, --help or the
// directory to run in (run/program_arguments.h) and reads no environment
// variables; the test build alone reads a storage fault plan.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/host_console.h"
#include "platform/host_file_system.h"
#include "platform/host_process.h"
#include "run/program_arguments.h"
#include "run/program_frame.h"
#include "storage/system_record.h"

namespace {

// Output that did not reach standard output is told on standard error, and
// the program ends with status 1 whatever it did.
int OutputFailed(int error) {
  std::fprintf(stderr, "qxsuche: Fehler beim Schreiben der Ausgabe: %s\n", std::strerror(error));
  return 1;
}

int WithOutputChecked(qx::HostConsole& console, int status) {
  console.Flush();
  return console.OutputFailed() ? OutputFailed(console.OutputError()) : status;
}

// The answer to --version or --help.
int Answered(int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  return OutputFailed(errno != 0 ? errno : EIO);
}

}  // namespace

#ifdef QX_FAULT_PLAN_HOOK
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/fault_file_system.h"
#endif

int main(int argc, char** argv) {
  qx::KeepStandardDescriptors();
  qx::IgnoreLimitSignals();
  const qx::ProgramArguments arguments = qx::ReadProgramArguments(argc, argv);
  if (arguments.request != qx::ProgramRequest::kRun) {
    return Answered(qx::AnswerProgramRequest(arguments, stdout, stderr));
  }
  if (!qx::EnterDirectory(arguments.directory, stderr)) return 1;
  // The runs of one session share their standard input (the suite starts the
  // program again after every hand-over): a run reads no further ahead in it
  // than the lines it takes.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  // The console hands its output over in pieces of its own: passed through
  // the stream's small buffer, every piece would take two writes.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  qx::HostFileSystem host(".");
  qx::HostConsole console;
#ifdef QX_FAULT_PLAN_HOOK
  // QXSUCHE_FAULT_PLAN holds a plan (see storage/fault_file_system.h);
  // QXSUCHE_FAULT_LOG names a file that receives every file operation.
  qx::FaultPlan plan;
  if (const char* text = std::getenv("QXSUCHE_FAULT_PLAN")) {
    std::string error;
    if (!qx::ParseFaultPlan(text, plan, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  // A "kill" rule ends the process as a crash would: no close, no flush.
  qx::FaultFileSystem fs(host, plan, [] { std::raise(SIGKILL); });
  qx::Run run(fs, console);
  const int status = WithOutputChecked(console, qx::RunProgram(run));
  if (const char* logPath = std::getenv("QXSUCHE_FAULT_LOG")) {
    std::ofstream log(logPath);
    for (const std::string& line : fs.Log()) log << line << '\n';
  }
#else
  qx::Run run(host, console);
  const int status = WithOutputChecked(console, qx::RunProgram(run));
#endif
  if (status != 0 && !host.Exists(qx::kSystemFileName)) {
    qx::ExplainMissingDatabase(arguments.directory, stderr);
  }
  return status;
}
