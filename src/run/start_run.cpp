#include "run/start_run.h"

#include "documents/blank_text_file.h"
#include "documents/document_format.h"
#include "documents/header_records.h"
#include "documents/returned_text.h"
#include "history/control_record.h"
#include "history/history_file.h"
#include "run/help_screen.h"
#include "search/index_check.h"
#include "storage/file_checks.h"
#include "storage/system_record.h"

namespace qx {
namespace {

constexpr size_t kWorkFileNameMax = 14;

// How much of DOC.QX0 and TERM.QX0 one read fetches ahead when records are
// read in order: 64 text records, a few documents' texts.
constexpr size_t kTextReadAheadBytes = 16 * 1024;

void ShowBanner(Run& run) {
  run.console().WriteLine(std::string("Rodedovureridud HBX   ") + "  Informationssuche");
  run.console().WriteLine(std::string("----------------------") + "-------------------");
}

// DOC.QX0 with its header, ACCESS.QX0 with its header, TERM.QX0 and
// DUMMY1.QX0. False when start-up must stop at once: each of these has given
// its own report.
bool OpenDocumentFiles(Run& run) {
  Storage& st = run.storage;
  DocumentFiles& d = run.documents;
  OpenExisting(st, d.doc, run.DataFile(kDocumentFileName), docfmt::kTextRecordSize);
  if (st.fatalFlag || !ReadDocumentHeader(st, d)) return false;
  AllowReadAhead(st, d.doc, kTextReadAheadBytes);
  OpenExisting(st, d.access, run.DataFile(kAccessFileName), docfmt::kAccessRecordSize);
  if (st.fatalFlag) return false;
  // The change register is held locked for the run as well: another
  // directory may reach the same files (through hard links, say) with a
  // history file of its own. A run refused here closes DOC.QX0 too, so that
  // it writes nothing back into the database it was refused.
  if (!LockOrClose(st, d.access)) {
    CloseRecordFile(st, d.doc);
    return false;
  }
  ReadAccessHeader(st, d);
  OpenExisting(st, d.term, run.DataFile(kTermFileName), docfmt::kTextRecordSize);
  if (st.fatalFlag) return false;
  AllowReadAhead(st, d.term, kTextReadAheadBytes);
  // A database without DUMMY1.QX0 gets a blank one; a failure here is met
  // by the wait at the end of start-up.
  const std::string dummy = run.DataFile(kDummyFileName);
  if (FileExists(st, dummy)) {
    OpenExisting(st, d.dummy1, dummy, docfmt::kTextRecordSize);
  } else {
    CreateBlankFile(st, d.dummy1, dummy);
  }
  return true;
}

void CheckRevisionState(Run& run) {
  if (RevisionEndedNormally(run.documents.documentHeader)) return;
  run.storage.fatalFlag = true;
  run.console().WriteLine("");
  run.console().WriteLine(
      "Die vorherige \x9A"
      "berarbeitung wurde abnormal beendet.");
  run.console().WriteLine(
      "Eventuelle Fehler korrigieren und nochmal \x9A"
      "berarbeiten");
}

}  // namespace

std::string WorkFileName(const Run& run) {
  std::string name =
      run.DataFile("WORK") + run.station.stationSuffix + "." + run.system.workFileExtension;
  if (name.size() > kWorkFileNameMax) name.resize(kWorkFileNameMax);
  return name;
}

void StartRun(Run& run) {
  Storage& st = run.storage;
  st.fatalFlag = false;
  LoadSystemRecord(st, run.system);
  if (st.fatalFlag) return;
  SendTerminalText(st, run.system.startText);
  SendTerminalText(st, run.system.screenClearText);
  ShowBanner(run);

  run.station.stationNumber = 0;
  run.station.dataDrive = run.system.dataDrive;
  run.station.stationSuffix = '0';
  OpenHistoryFile(st, run.history,
                  HistoryFileName(run.station.dataDrive, run.station.stationSuffix));
  if (st.fatalFlag) return;
  const bool followsHandOver = FollowsHandOver(run.history.control);
  // After a hand-over the help screen waits until the returned text is in.
  if (!followsHandOver) ShowHelp(run);
  run.command.commandCode = kCmdHilfe;

  if (!OpenDocumentFiles(run)) return;
  if (!st.fatalFlag) CheckRevisionState(run);
  run.indexReworkNeeded = GetIndexState(run.documents.documentHeader) == 0;
  run.station.workFileName = WorkFileName(run);
  if (!st.fatalFlag && !run.indexReworkNeeded) {
    CheckIndexFile(st, run.index, run.DataFile(kIndexFileName));
    AllowReadAhead(st, run.index.file, kIndexReadAheadBytes);
  }
  if (!st.fatalFlag && followsHandOver) {
    StoreReturnedText(st, run.documents, run.station.stationNumber, run.station.workFileName);
    // Until the text is in, the history file stays for the next start.
    if (!st.fatalFlag) {
      run.history.returnPending = false;
      ShowHelp(run);
    }
  }
  if (st.fatalFlag) {
    WaitAfterError(st);
    run.command.commandCode = kCmdBeenden;
  }
}

}  // namespace qx
