#include "search/search_step.h"

#include <string>

#include "history/control_record.h"
#include "history/step_list_reader.h"
#include "history/step_list_writer.h"
#include "history/step_stack.h"
#include "search/result_bitmap.h"
#include "search/term_evaluation.h"
#include "storage/byte_order.h"
#include "storage/command_codes.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

// Hands every number of the current selection to take, in ascending order,
// a record of the list at a time. False after a report.
template <typename Take>
bool ForEachSelected(Storage& st, HistoryFile& history, Take take) {
  StepListReader reader;
  uint16_t previous = 0;
  for (bool more = reader.Start(st, history, GetCurrentStep(history.control)); more;
       more = reader.NextRecord(st, history)) {
    const uint8_t* words = reader.RecordWords();
    const size_t count = reader.RecordRest();
    for (size_t i = 0; i < count; ++i) {
      const uint16_t document = GetBE16(words + 2 * i);
      if (document == 0 || document > kLastBitmapDocument || document <= previous) {
        ReportCorruptFile(st, history.file.name);
        return false;
      }
      take(document);
      previous = document;
    }
  }
  return !st.fatalFlag;
}

// Keeps of the bitmap only the numbers of the selection: the selection is
// taken into a bitmap of its own, and the two are merged word by word.
void KeepSelected(Storage& st, HistoryFile& history, ResultBitmap& bitmap) {
  ResultBitmap selected;
  const bool read =
      ForEachSelected(st, history, [&](uint16_t document) { AddDocument(selected, document); });
  if (!read) return;
  for (size_t w = 0; w < bitmap.words.size(); ++w) bitmap.words[w] &= selected.words[w];
}

void AddSelected(Storage& st, HistoryFile& history, ResultBitmap& bitmap) {
  ForEachSelected(st, history, [&](uint16_t document) { AddDocument(bitmap, document); });
}

}  // namespace

void RunSearchStep(Storage& st, IndexFile& index, HistoryFile& history, uint8_t command,
                   const SearchValue& value) {
  ResultBitmap bitmap;
  ClearBitmap(bitmap);
  if (command == kCmdNicht) AddSelected(st, history, bitmap);
  if (!st.fatalFlag) {
    TermEvaluation evaluation{st, index, bitmap, command, {}};
    EvaluateSearchValue(evaluation, value, GetSynonymSearch(history.control));
  }
  StepListWritten written;
  if (bitmap.found) {
    st.console->Write("\n");
    if (!st.fatalFlag && command == kCmdUnd) KeepSelected(st, history, bitmap);
    if (!st.fatalFlag && command == kCmdOder) AddSelected(st, history, bitmap);
    BitmapCursor cursor;
    written = WriteStepList(st, history, command, value,
                            DocumentBatchSource([&](uint16_t* documents, size_t room) {
                              return NextMembers(bitmap, cursor, documents, room);
                            }));
  }
  if (written.count == 0) {
    st.console->WriteLine(kStepEmptyText);
    return;
  }
  st.console->WriteLine(std::to_string(written.count) + kStepFoundText);
  PushStep(history.control, command, written.first, written.records);
}

}  // namespace qx
