/*
 * Lets the user edit a work file through a converted copy in a scratch directory, so that the work
 * file itself changes only in one final rename. EditWorkFile reads the file, writes the copy, runs
 * the editor on it, reads the copy back, converts it and calls PutBack. Each helper writes its own
 * message to err and reports failure, which ends the sequence with the work file as it was. The
 * scratch directory is removed on the way out unless it holds an edit that could not be stored.
 */
#include "qxsuite/work_file_edit.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "qxsuite/child_program.h"
#include "qxsuite/regular_file.h"
#include "qxsuite/work_file_text.h"

namespace qxsuite {
namespace {

constexpr const char* kStaysHandedOver = "nothing is stored and the document stays handed over";

// An empty TMPDIR counts as unset. mkdtemp needs the six X at the end and replaces them with a
// unique suffix.
std::string ScratchPattern() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qxsuite-XXXXXX";
}

// Reads the work file, which qxsuche left in the database directory.
bool ReadWorkFile(const std::string& path, std::string& bytes, std::ostream& err) {
  int error = 0;
  switch (ReadRegularFile(path, kMaxEditBytes, bytes, error)) {
    case ReadOutcome::kRead:
      return true;
    case ReadOutcome::kMissing:
    case ReadOutcome::kNotRegular:
      err << "qxsuite: the work file " << path << " is missing or not a regular file\n";
      return false;
    case ReadOutcome::kTooLarge:
      err << "qxsuite: the work file " << path << " is larger than " << kMaxEditBytes << " bytes\n";
      return false;
    case ReadOutcome::kFailed:
      break;
  }
  // Only kFailed gets here, the outcome for which error holds an errno.
  err << "qxsuite: cannot read the work file " << path << ": " << std::strerror(error) << "\n";
  return false;
}

// Whether the editor ended well; a message otherwise.
bool EditorFinished(const std::vector<std::string>& editor, const ProgramEnd& end,
                    std::ostream& err) {
  if (!end.started) {
    err << "qxsuite: cannot start the editor " << editor.front() << ": " << std::strerror(end.error)
        << "\n";
    return false;
  }
  if (!end.exited) {
    err << "qxsuite: the editor was ended by signal " << end.signal
        << "; the work file stays as it was\n";
    return false;
  }
  if (end.status != 0) {
    err << "qxsuite: the editor ended with status " << end.status
        << "; the work file stays as it was\n";
    return false;
  }
  return true;
}

// Reads the copy the editor left. kRead, or a message saying why nothing is
// stored; kFailed and kTooLarge leave an edit the user may still want.
ReadOutcome ReadEditedCopy(const std::string& copy, std::string& edited, std::ostream& err) {
  int error = 0;
  const ReadOutcome outcome = ReadRegularFile(copy, kMaxEditBytes, edited, error);
  switch (outcome) {
    case ReadOutcome::kRead:
      break;
    case ReadOutcome::kMissing:
      err << "qxsuite: the editor removed the copy " << copy << "; " << kStaysHandedOver << "\n";
      break;
    case ReadOutcome::kNotRegular:
      err << "qxsuite: the editor left " << DescribeKind(KindOfFile(copy))
          << " in place of the copy " << copy << "; " << kStaysHandedOver << "\n";
      break;
    case ReadOutcome::kTooLarge:
      err << "qxsuite: the edited copy " << copy << " is larger than " << kMaxEditBytes
          << " bytes; it is kept there, " << kStaysHandedOver << "\n";
      break;
    case ReadOutcome::kFailed:
      err << "qxsuite: cannot read the edited copy " << copy << ": " << std::strerror(error)
          << "; it is kept there, " << kStaysHandedOver << "\n";
      break;
  }
  return outcome;
}

// The edited text in place of the work file: written anew beside it as
// NAME~, then renamed over it. Whatever already lies under NAME~ (a link
// planted there, a directory, a file left behind) is refused, never written
// through or replaced.
bool PutBack(const std::string& path, const std::string& back, const std::string& copy,
             std::ostream& err) {
  // Being in the same directory keeps the rename within one file system, where it replaces the old
  // file in a single step.
  const std::string fresh = path + "~";
  const std::string kept = "; the edited text is kept in " + copy + ", " + kStaysHandedOver;
  int error = 0;
  // The rename brings this file's mode along, so the work file ends up with 0666 less the umask,
  // whatever it had before.
  if (!CreateNewFile(fresh, back, 0666, error)) {
    if (error == EEXIST) {
      err << "qxsuite: cannot write the work file " << path << ": " << fresh << " is in the way ("
          << DescribeKind(KindOfFile(fresh)) << ", left as it is)" << kept << "\n";
    } else {
      err << "qxsuite: cannot write " << fresh << ": " << std::strerror(error) << kept << "\n";
    }
    return false;
  }
  if (std::rename(fresh.c_str(), path.c_str()) != 0) {
    // Saved first, because unlink may overwrite errno.
    error = errno;
    ::unlink(fresh.c_str());
    err << "qxsuite: cannot put " << fresh << " in place of the work file " << path << ": "
        << std::strerror(error) << kept << "\n";
    return false;
  }
  return true;
}

}  // namespace

bool EditWorkFile(const std::string& directory, const std::vector<std::string>& editor,
                  const std::string& workFile, std::ostream& err) {
  const std::string path = directory + "/" + workFile;
  std::string bytes;
  if (!ReadWorkFile(path, bytes, err)) return false;
  std::string scratch = ScratchPattern();
  // mkdtemp writes the final name into scratch itself, and the directory it makes is open to its
  // owner only.
  if (::mkdtemp(scratch.data()) == nullptr) {
    err << "qxsuite: cannot make a directory for the edited copy: " << std::strerror(errno) << "\n";
    return false;
  }
  // The copy keeps the bare file name: "B/WORK0.TXT" gives "WORK0.TXT". Without a slash, npos + 1
  // wraps to 0 and the whole name is taken.
  const std::string copy = scratch + "/" + workFile.substr(workFile.rfind('/') + 1);
  int error = 0;
  if (!CreateNewFile(copy, WorkFileToEditText(bytes), 0600, error)) {
    err << "qxsuite: cannot write the copy " << copy << ": " << std::strerror(error) << "\n";
    RemoveScratchDirectory(scratch);
    return false;
  }
  // The copy's path goes in as one word of its own, so blanks in TMPDIR do not split it.
  std::vector<std::string> command = editor;
  command.push_back(copy);
  const ProgramEnd end = RunProgram(command, "", Interrupts::kIgnoredByTheRunner);
  // Any end but status 0 counts as an abandoned edit: the copy is deleted even if the editor had
  // saved it.
  if (!EditorFinished(editor, end, err)) {
    RemoveScratchDirectory(scratch);
    return false;
  }
  std::string edited;
  const ReadOutcome read = ReadEditedCopy(copy, edited, err);
  if (read != ReadOutcome::kRead) {
    // In these two cases no edited file is left to rescue. After kTooLarge or kFailed the
    // directory must stay, since the message has told the user that the copy is kept there.
    if (read == ReadOutcome::kMissing || read == ReadOutcome::kNotRegular) {
      RemoveScratchDirectory(scratch);
    }
    return false;
  }
  // Lost characters bring only a warning; the rest of the text is still stored.
  std::string dropped;
  const std::string back = EditTextToWorkFile(edited, &dropped);
  if (!dropped.empty()) {
    err << "qxsuite: characters that code page 437 lacks were left out: " << dropped << "\n";
  }
  // The scratch directory stays on failure, because PutBack's messages point the user to the copy
  // in it.
  if (!PutBack(path, back, copy, err)) return false;
  RemoveScratchDirectory(scratch);
  return true;
}

}  // namespace qxsuite
