#include "qxsuite/suite_runner.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "qxsuite/child_program.h"
#include "qxsuite/next_program.h"
#include "qxsuite/regular_file.h"
#include "qxsuite/work_file_edit.h"

namespace qxsuite {
namespace {

constexpr const char* kBatch = "QX1.BAT";
// QX1.BAT holds two short lines; anything longer is no batch file of qxsuche.
constexpr size_t kMaxBatchBytes = 4096;

// QX1.BAT goes before each run, so that the run's own is the one read. A
// link or anything but a regular file under its name is left alone and
// stops the session: it is nothing qxsuche made.
bool RemoveOldBatch(const std::string& path, std::ostream& err) {
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::kMissing) return true;
  if (kind != FileKind::kRegular) {
    err << "qxsuite: " << path << " is " << DescribeKind(kind) << ", not a regular file; "
        << "nothing is run\n";
    return false;
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    err << "qxsuite: cannot remove " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

bool ReadBatch(const std::string& path, const std::string& program, std::string& batch,
               std::ostream& err) {
  int error = 0;
  switch (ReadRegularFile(path, kMaxBatchBytes, batch, error)) {
    case ReadOutcome::kRead:
      return true;
    case ReadOutcome::kMissing:
      err << "qxsuite: " << program << " left no " << kBatch << "\n";
      return false;
    case ReadOutcome::kNotRegular:
      err << "qxsuite: " << path << " is " << DescribeKind(KindOfFile(path))
          << ", not a regular file; nothing is run\n";
      return false;
    case ReadOutcome::kTooLarge:
      err << "qxsuite: " << path << " is larger than " << kMaxBatchBytes
          << " bytes; nothing is run\n";
      return false;
    case ReadOutcome::kFailed:
      break;
  }
  err << "qxsuite: cannot read " << path << ": " << std::strerror(error) << "\n";
  return false;
}

// Whether the search program ran and ended with status 0; a message otherwise.
bool SearchProgramFinished(const SuiteOptions& o, const ProgramEnd& end, std::ostream& err) {
  if (!end.started) {
    err << "qxsuite: cannot start " << o.program << " in " << o.directory << ": "
        << std::strerror(end.error) << "\n";
    return false;
  }
  if (!end.exited) {
    err << "qxsuite: " << o.program << " was ended by signal " << end.signal << "\n";
    return false;
  }
  if (end.status != 0) {
    err << "qxsuite: " << o.program << " ended with status " << end.status
        << (end.status == 1 ? " after a file error" : "") << "\n";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> EditorCommand(const char* visual, const char* editor) {
  const char* chosen = "vi";
  if (visual != nullptr && *visual != '\0') {
    chosen = visual;
  } else if (editor != nullptr && *editor != '\0') {
    chosen = editor;
  }
  std::vector<std::string> words;
  std::istringstream in(chosen);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) words.push_back("vi");
  return words;
}

int RunSuite(const SuiteOptions& o, std::ostream& err) {
  const std::string batchPath = o.directory + "/" + kBatch;
  for (;;) {
    if (!RemoveOldBatch(batchPath, err)) return 1;
    const ProgramEnd end = RunProgram({o.program}, o.directory, Interrupts::kEndTheRunner);
    if (!SearchProgramFinished(o, end, err)) return 1;
    std::string batch;
    if (!ReadBatch(batchPath, o.program, batch, err)) return 1;
    NextProgram next;
    std::string error;
    if (!ReadNextProgram(batch, next, error)) {
      err << "qxsuite: " << error << "; nothing is run\n";
      return 1;
    }
    if (next.menu) return 0;
    if (!EditWorkFile(o.directory, o.editor, next.workFile, err)) return 1;
  }
}

}  // namespace qxsuite
