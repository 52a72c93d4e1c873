#include "export/close_run.h"

#include "documents/header_records.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

void CloseChecked(Storage& st, RecordFile& file) {
  if (!file.open) return;
  const std::string name = file.name;
  CloseRecordFile(st, file);
  CheckClose(st, name);
}

// A file that has gone from its directory while the run had it open is not
// closed; nothing is reported about it.
void CloseIfPresent(Storage& st, RecordFile& file) {
  if (file.open && FileExists(st, file.name)) CloseChecked(st, file);
}

}  // namespace

void CloseRun(Storage& st, HistoryFile& history, uint8_t lastCommand, DocumentFiles& d,
              IndexFile& index) {
  CloseHistoryFile(st, history, lastCommand);
  if (d.access.open && d.accessHeaderRead) WriteAccessHeader(st, d);
  CloseChecked(st, d.access);
  if (d.doc.open && d.documentHeaderRead) WriteDocumentHeader(st, d);
  CloseChecked(st, d.doc);
  CloseChecked(st, d.term);
  CloseIfPresent(st, d.dummy1);
  CloseIfPresent(st, index.file);
}

}  // namespace qx
