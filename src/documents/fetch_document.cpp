/*
 * Finds the first record of a document's current text in two steps. FetchDocument settles the
 * number, and FetchDocumentText looks up in the change register where that text begins and starts
 * the chain there. A failure in either step ends in NotFound, which writes the message and
 * supplies the false result.
 */
#include "documents/fetch_document.h"

#include "documents/access_entries.h"
#include "documents/access_register.h"
#include "documents/document_format.h"
#include "storage/command_codes.h"

namespace qx {
namespace {

bool NotFound(Storage& st) {
  st.console->WriteLine("Dokument nicht gefunden");
  return false;
}

}  // namespace

bool FetchDocumentText(Storage& st, DocumentFiles& d, uint16_t document, TextChain& chain) {
  AccessEntryPlace place;
  if (!FindAccessEntry(st, d, document, place)) return NotFound(st);
  const bool fromDocFile = place.replacementRecord == 0;
  // Document 12 starts at DOC.QX0 record 12 when replacementRecord is 0, and at TERM.QX0 record 40
  // when it is 40.
  const int32_t first = fromDocFile ? int32_t{document} : int32_t{place.replacementRecord};
  if (!StartTextChain(st, d, fromDocFile, first, chain)) return NotFound(st);
  if (GetChunk(chain.record.data()) != 1) return NotFound(st);
  return true;
}

bool FetchDocument(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                   const CommandState& command, TextChain& chain) {
  bool ok = true;
  switch (command.commandCode) {
    case kCmdVer:
    case kCmdZeigen:
      ok = ResumeSelection(st, history, cursor, command.commandCode);
      break;
    case kCmdV:
    case kCmdZ:
    case kCmdL:
    case kCmdS: {
      uint16_t number = 0;
      const bool isNumber = ValueAsNumber(*st.console, command.value, number);
      // The cursor takes the number before the range check, so a refused number changes it too.
      cursor.document = number;
      ok = isNumber && number >= docfmt::kFirstDocument &&
           number <= GetHighestDocument(d.accessHeader);
      break;
    }
    default:
      break;
  }
  if (!ok) return NotFound(st);
  return FetchDocumentText(st, d, cursor.document, chain);
}

}  // namespace qx
