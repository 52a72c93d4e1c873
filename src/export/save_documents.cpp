#include "export/save_documents.h"

#include "documents/document_format.h"
#include "documents/fetch_document.h"
#include "export/save_dialogue.h"

namespace qx {
namespace {

// Where the first record's text goes on behind the title line: behind its
// first line feed, looked for no further than the record's text.
size_t BehindTitle(const uint8_t* text) {
  for (size_t i = 0; i < docfmt::kTextSize && text[i] != docfmt::kEndOfText; ++i) {
    if (text[i] == kLineFeed) return i + 1;
  }
  return docfmt::kTextSize;
}

// The parts of the run a save command works on.
struct SaveCommand {
  Storage& st;
  const SystemRecord& config;
  DocumentFiles& d;
  HistoryFile& history;
  SelectionCursor& cursor;
  const CommandState& command;
  const Station& station;
};

bool RunDialogue(const SaveCommand& c, SaveWriter& w) {
  return RunSaveDialogue(c.st, c.config, c.station.dataDrive, c.station.stationSuffix, w);
}

void SaveNumberedDocument(const SaveCommand& c, SaveWriter& w) {
  Storage& st = c.st;
  TextChain chain;
  if (!FetchDocument(st, c.d, c.history, c.cursor, c.command, chain) || st.fatalFlag) return;
  if (!RunDialogue(c, w)) return;
  w.stop = false;
  WriteDocumentText(st, c.d, chain, w);
  if (!st.fatalFlag) FinishSaveFile(st, w);
}

void SaveSelection(const SaveCommand& c, SaveWriter& w) {
  Storage& st = c.st;
  if (!RunDialogue(c, w)) return;
  TextChain chain;
  for (bool more = FirstInSelection(st, c.history, c.cursor); more && !st.fatalFlag;
       more = NextInSelection(st, c.history, c.cursor)) {
    if (FetchDocument(st, c.d, c.history, c.cursor, c.command, chain)) {
      w.stop = false;
      WriteDocumentText(st, c.d, chain, w);
    }
    if (st.fatalFlag) break;
  }
  if (!st.fatalFlag) FinishSaveFile(st, w);
}

}  // namespace

void WriteDocumentText(Storage& st, DocumentFiles& d, TextChain& chain, SaveWriter& w) {
  if (w.separate) PutSeparator(st, w);
  bool firstRecord = true;
  while (!st.fatalFlag) {
    const uint8_t* text = TextBytes(chain.record.data());
    const size_t from = firstRecord && w.skipTitles ? BehindTitle(text) : 0;
    firstRecord = false;
    for (size_t i = from; i < docfmt::kTextSize; ++i) {
      uint8_t b = text[i];
      if (w.onlyTitles && b == kCarriageReturn) {
        w.stop = true;
        b = docfmt::kEndOfText;
      }
      if (b == docfmt::kEndOfText) break;
      PutByte(st, w, b);
    }
    if (w.stop || !NextTextRecord(st, d, chain)) break;
  }
  if (w.last != kCarriageReturn && w.beforeLast != kCarriageReturn) PutLineEnd(st, w);
}

void SaveDocuments(Storage& st, const SystemRecord& config, DocumentFiles& d, HistoryFile& history,
                   SelectionCursor& cursor, const CommandState& command, const Station& station) {
  const SaveCommand c{st, config, d, history, cursor, command, station};
  SaveWriter w(config);
  if (command.commandCode == kCmdS) {
    SaveNumberedDocument(c, w);
  } else {
    SaveSelection(c, w);
  }
  // A command that a failure ended leaves its last record unwritten; the
  // file is closed all the same, without a second report.
  if (w.file.open) CloseRecordFile(st, w.file);
}

}  // namespace qx
