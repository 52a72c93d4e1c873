/*
 * Asks for confirmation, then gives the entry of each chosen document the status that
 * StatusAfterDeletion derives from its present one. DeleteDocuments calls MarkDeleted once for the
 * numbered form, or along the selection until a step returns false.
 */
#include "documents/document_deletion.h"

#include <string>

#include "documents/access_entries.h"
#include "documents/fetch_document.h"
#include "documents/header_records.h"
#include "documents/status_transitions.h"
#include "storage/command_codes.h"
#include "storage/line_input.h"

namespace qx {

bool MarkDeleted(Storage& st, DocumentFiles& d, uint16_t document) {
  // The header must be in memory first, because FindAccessEntry searches as many entries as its
  // count says.
  if (!ReadAccessHeader(st, d)) return false;
  AccessEntryPlace place;
  if (!FindAccessEntry(st, d, document, place)) return false;
  if (!WriteAccessEntry(st, d, StatusAfterDeletion(place.status), place)) return false;
  st.console->WriteLine("Dokument " + std::to_string(document) +
                        " gel\x94"
                        "scht");
  return true;
}

void DeleteDocuments(Storage& st, DocumentFiles& d, HistoryFile& history, SelectionCursor& cursor,
                     const SystemRecord& config, const CommandState& command) {
  Console& console = *st.console;
  console.Write("Wollen Sie Dokumente wirklich l\x94schen? ");
  if (!AskYesNo(console, config)) {
    console.WriteLine("L\x94schung nicht durchgef\x81hrt");
    return;
  }
  if (command.commandCode == kCmdL) {
    TextChain chain;
    // FetchDocument puts the command's number into cursor.document; the chain is not used further,
    // only the result that the document was found.
    if (FetchDocument(st, d, history, cursor, command, chain)) {
      MarkDeleted(st, d, cursor.document);
    }
    return;
  }
  bool more = FirstInSelection(st, history, cursor);
  while (more && MarkDeleted(st, d, cursor.document)) more = NextInSelection(st, history, cursor);
}

}  // namespace qx
