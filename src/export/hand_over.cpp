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
  SetHandOverSlot(d.accessHeader, stationNumber, HandedOver(document));
  if (!WriteAccessHeader(st, d)) return;
  WriteWorkFile(st, d, chain, workFileName);
}

}  // namespace qx
