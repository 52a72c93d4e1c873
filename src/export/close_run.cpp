#include "export/close_run.h"

#include "documents/document_headers.h"
#include "history/history_file.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

void CloseChecked(Run& run, RecordFile& file) {
  if (!file.open) return;
  const std::string name = file.name;
  CloseRecordFile(run.storage, file);
  CheckClose(run.storage, name);
}

// A file that has gone from its directory while the run had it open is not
// closed; nothing is reported about it.
void CloseIfPresent(Run& run, RecordFile& file) {
  if (file.open && FileExists(run.storage, file.name)) CloseChecked(run, file);
}

}  // namespace

void CloseRun(Run& run) {
  DocumentFiles& d = run.documents;
  CloseHistoryFile(run);
  if (d.access.open && d.accessHeaderRead) WriteAccessHeader(run);
  CloseChecked(run, d.access);
  if (d.doc.open && d.documentHeaderRead) WriteDocumentHeader(run);
  CloseChecked(run, d.doc);
  CloseChecked(run, d.term);
  CloseIfPresent(run, d.dummy1);
  CloseIfPresent(run, run.index.file);
}

}  // namespace qx
