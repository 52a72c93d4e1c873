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
  SetHandOverSlot(d.accessHeader, station.stationNumber, HandedOver(document));
  if (!WriteAccessHeader(st, d)) return false;
  WriteWorkFile(st, d, chain, station.workFileName);
  return !st.fatalFlag;
}

}  // namespace qx
