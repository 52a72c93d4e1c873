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

void SaveNumberedDocument(Storage& st, const SystemRecord& config, DocumentFiles& d,
                          HistoryFile& history, SelectionCursor& cursor, uint8_t& commandCode,
                          const SearchValue& value, char dataDrive, char stationSuffix,
                          SaveWriter& w) {
  TextChain chain;
  if (!FetchDocument(st, d, history, cursor, commandCode, value, chain) || st.fatalFlag) return;
  if (!RunSaveDialogue(st, config, dataDrive, stationSuffix, w)) return;
  w.stop = false;
  WriteDocumentText(st, d, chain, w);
  if (!st.fatalFlag) FinishSaveFile(st, w);
}

void SaveSelection(Storage& st, const SystemRecord& config, DocumentFiles& d, HistoryFile& history,
                   SelectionCursor& cursor, uint8_t& commandCode, const SearchValue& value,
                   char dataDrive, char stationSuffix, SaveWriter& w) {
  if (!RunSaveDialogue(st, config, dataDrive, stationSuffix, w)) return;
  bool ok = false;
  OpenSelection(st, history, cursor, ok);
  TextChain chain;
  while (ok && !st.fatalFlag) {
    if (FetchDocument(st, d, history, cursor, commandCode, value, chain)) {
      w.stop = false;
      WriteDocumentText(st, d, chain, w);
    }
    if (st.fatalFlag) break;
    cursor.entryOffset = static_cast<uint16_t>(cursor.entryOffset + 2);
    LoadEntry(st, history, cursor, ok);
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
                   SelectionCursor& cursor, uint8_t& commandCode, const SearchValue& value,
                   char dataDrive, char stationSuffix) {
  SaveWriter w(config);
  if (commandCode == kCmdS) {
    SaveNumberedDocument(st, config, d, history, cursor, commandCode, value, dataDrive,
                         stationSuffix, w);
  } else {
    SaveSelection(st, config, d, history, cursor, commandCode, value, dataDrive, stationSuffix, w);
  }
  // A command that a failure ended leaves its last record unwritten; the
  // file is closed all the same, without a second report.
  if (w.file.open) CloseRecordFile(st, w.file);
}

}  // namespace qx
