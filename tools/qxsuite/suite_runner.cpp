#include "qxsuite/suite_runner.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "qxsuite/child_program.h"
#include "qxsuite/hand_over_slot.h"
#include "qxsuite/main_menu.h"
#include "qxsuite/next_program.h"
#include "qxsuite/program_outcome.h"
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

namespace {

// The line before the editor runs. A register that cannot be read leaves
// the document unnamed; the hand-over goes on all the same.
void TellHandOver(RunnerConsole& console, const HandOverSlotState& slot) {
  console.WriteLine(slot.document != 0
                        ? "Dokument " + std::to_string(slot.document) + " wird bearbeitet ..."
                        : std::string("Das Dokument wird bearbeitet ..."));
}

std::string TextOf(const HandOverSlotState& slot) {
  return slot.document != 0 ? "Text von Dokument " + std::to_string(slot.document)
                            : std::string("Text des Dokuments");
}

// After the run that was to store the edited text: whether it did, which
// moved the register's last replacement record on.
void TellStored(RunnerConsole& console, const std::string& directory, const std::string& workFile,
                const HandOverSlotState& before) {
  const HandOverSlotState after = ReadHandOverSlot(directory, workFile);
  if (!before.read || !after.read) {
    console.WriteLine(TextOf(before) + ": Speichern nicht feststellbar");
  } else if (after.lastTermRecord != before.lastTermRecord) {
    console.WriteLine(TextOf(before) + " gespeichert");
  } else {
    console.WriteLine(TextOf(before) + " nicht gespeichert");
  }
}

}  // namespace

SearchSession RunSearchSession(const SuiteOptions& o, RunnerConsole& console, std::ostream& err) {
  const std::string batchPath = o.directory + "/" + kBatch;
  SearchSession session;
  // The hand-over whose text the next run is to store.
  bool returning = false;
  std::string workFile;
  HandOverSlotState handedOver;
  for (;;) {
    if (!RemoveOldBatch(batchPath, err)) return session;
    session.search = RunProgram({o.program}, o.directory, Interrupts::kEndTheRunner);
    if (returning) TellStored(console, o.directory, workFile, handedOver);
    returning = false;
    if (!SearchProgramFinished(o, session.search, err)) {
      session.end = SessionEnd::kSearchProgramFailed;
      return session;
    }
    std::string batch;
    if (!ReadBatch(batchPath, o.program, batch, err)) return session;
    NextProgram next;
    std::string error;
    if (!ReadNextProgram(batch, next, error)) {
      err << "qxsuite: " << error << "; nothing is run\n";
      return session;
    }
    if (next.menu) {
      session.end = SessionEnd::kMenu;
      return session;
    }
    workFile = next.workFile;
    handedOver = ReadHandOverSlot(o.directory, workFile);
    TellHandOver(console, handedOver);
    if (!EditWorkFile(o.directory, o.editor, next.workFile, err)) {
      console.WriteLine(TextOf(handedOver) +
                        " nicht gespeichert, das Dokument bleibt \x81"
                        "bergeben");
      return session;
    }
    returning = true;
  }
}

std::string DescribeSearchSession(const SearchSession& session) {
  switch (session.end) {
    case SessionEnd::kMenu:
      return "fehlerfrei beendet";
    case SessionEnd::kSearchProgramFailed:
      return DescribeProgramEnd(session.search);
    case SessionEnd::kStopped:
      break;
  }
  return "abgebrochen (siehe Meldung)";
}

int RunSuite(const SuiteOptions& o, RunnerConsole& console, std::ostream& err) {
  const SearchSession first = RunSearchSession(o, console, err);
  if (!o.menu) return first.end == SessionEnd::kMenu ? 0 : 1;
  const std::string search = kMenuEntries[0].name;
  if (!console.WriteLine(search + ": " + DescribeSearchSession(first))) return 1;
  MenuPrograms programs;
  programs.search = [&] { return DescribeSearchSession(RunSearchSession(o, console, err)); };
  programs.tool = [&](const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {o.databaseTool};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Ctrl-C stops the tool, not the session: the menu tells it and goes on.
    const ProgramEnd end = RunProgram(words, "", Interrupts::kIgnoredByTheRunner);
    if (!end.started) {
      err << "qxsuite: cannot start " << o.databaseTool << ": " << std::strerror(end.error) << "\n";
    }
    return end;
  };
  return RunMainMenu(console, o.directory, programs) ? 0 : 1;
}

}  // namespace qxsuite
