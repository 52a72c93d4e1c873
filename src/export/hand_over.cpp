#include "export/hand_over.h"

#include "documents/access_register.h"
#include "documents/fetch_document.h"
#include "documents/header_records.h"
#include "export/work_file.h"

namespace qx {
namespace {

constexpr HandOverSlot HandedOver(uint16_t document) { return {document, 0, 2}; }

bool InAnySlot(const AccessHeader& header, uint16_t document) {
  for (size_t slot = 0; slot < docfmt::kHandOverSlotCount; ++slot) {
    if (GetHandOverSlot(header, slot).document == document) return true;
  }
  return false;
}

}  // namespace

bool HandOver(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
              const CommandState& command, const Station& station) {
  TextChain chain;
  if (!FetchDocument(st, d, history, cursor, command, chain) || st.fatalFlag) return false;
  if (!ReadAccessHeader(st, d)) return false;
  const uint16_t document = GetTextDocument(chain.record.data());
  if (InAnySlot(d.accessHeader, document)) {
    st.console->WriteLine("Dokument " + std::to_string(document));
    return false;
  }
  // The slot is taken last: the work file and the history's record of the
  // hand-over are in place before it, so that a run ended at any moment
  // (killed, or by a failure) leaves either no slot taken or the whole
  // hand-over, which the next start finds and takes back. A work file whose
  // name cannot be made fails here, before anything else is written.
  WriteWorkFile(st, d, chain, station.workFileName);
  if (st.fatalFlag || !SaveHandOverState(st, history, cursor, command.commandCode)) return false;
  const HandOverSlot before = GetHandOverSlot(d.accessHeader, station.stationNumber);
  SetHandOverSlot(d.accessHeader, station.stationNumber, HandedOver(document));
  // A slot that did not reach the file is not written back at the close.
  if (!WriteAccessHeader(st, d)) {
    SetHandOverSlot(d.accessHeader, station.stationNumber, before);
    return false;
  }
  return true;
}

}  // namespace qx
