#include "export/hand_over.h"

#include "documents/access_register.h"
#include "documents/document_headers.h"
#include "documents/fetch_document.h"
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

void HandOver(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
              uint8_t& commandCode, const SearchValue& value, uint8_t stationNumber,
              const std::string& workFileName) {
  TextChain chain;
  const bool found = FetchDocument(st, d, history, cursor, commandCode, value, chain);
  if (st.fatalFlag) return;
  if (!found) {
    commandCode = kCmdRefused;
    return;
  }
  if (!ReadAccessHeader(st, d)) return;
  const uint16_t document = GetTextDocument(chain.record.data());
  if (InAnySlot(d.accessHeader, document)) {
    st.console->WriteLine("Dokument " + std::to_string(document));
    commandCode = kCmdRefused;
    return;
  }
  // The slot is taken last: the work file and the history's record of the
  // hand-over are in place before it, so that a run ended at any moment
  // (killed, or by a failure) leaves either no slot taken or the whole
  // hand-over, which the next start finds and takes back. A work file whose
  // name cannot be made fails here, before anything else is written.
  WriteWorkFile(st, d, chain, workFileName);
  if (st.fatalFlag || !SaveHandOverState(st, history, cursor, commandCode)) return;
  const HandOverSlot before = GetHandOverSlot(d.accessHeader, stationNumber);
  SetHandOverSlot(d.accessHeader, stationNumber, HandedOver(document));
  // A slot that did not reach the file is not written back at the close.
  if (!WriteAccessHeader(st, d)) SetHandOverSlot(d.accessHeader, stationNumber, before);
}

}  // namespace qx
