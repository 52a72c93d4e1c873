#include "search/search_step.h"

#include <string>

#include "history/control_record.h"
#include "history/step_list_reader.h"
#include "history/step_list_writer.h"
#include "history/step_stack.h"
#include "search/result_bitmap.h"
#include "search/term_evaluation.h"
#include "storage/command_codes.h"
#include "storage/file_checks.h"

namespace qx {
namespace {

constexpr uint32_t kGroupSize = 256;

// Hands every number of the current selection to take, in ascending order.
// False after a report.
template <typename Take>
bool ForEachSelected(Storage& st, HistoryFile& history, Take take) {
  StepListReader reader;
  uint16_t previous = 0;
  for (bool more = reader.Start(st, history, GetCurrentStep(history.control)); more;
       more = reader.Next(st, history)) {
    const uint16_t document = reader.document;
    if (document == 0 || document > kLastBitmapDocument || document <= previous) {
      ReportCorruptFile(st, history.file.name);
      return false;
    }
    take(document);
    previous = document;
  }
  return !st.fatalFlag;
}

// Keeps of the bitmap only the numbers of the selection: the gaps between
// consecutive selected numbers, and the rest behind the last one up to the
// end of the highest group, are cleared as ranges.
void KeepSelected(Storage& st, HistoryFile& history, ResultBitmap& bitmap) {
  uint16_t previous = 0;
  const bool read = ForEachSelected(st, history, [&](uint16_t document) {
    RemoveRange(bitmap, static_cast<uint16_t>(previous + 1), static_cast<uint16_t>(document - 1));
    previous = document;
  });
  if (!read) return;
  const uint32_t next = uint32_t{previous} + 1;
  if (next / kGroupSize <= bitmap.highestGroup) {
    RemoveRange(bitmap, static_cast<uint16_t>(next),
                static_cast<uint16_t>(uint32_t{bitmap.highestGroup} * kGroupSize + kGroupSize - 1));
  }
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
    written = WriteStepList(st, history, command, value, [&](uint16_t& document) {
      return NextMember(bitmap, cursor, document);
    });
  }
  if (written.count == 0) {
    st.console->WriteLine(kStepEmptyText);
    return;
  }
  st.console->WriteLine(std::to_string(written.count) + kStepFoundText);
  PushStep(history.control, command, written.first, written.records);
}

}  // namespace qx
