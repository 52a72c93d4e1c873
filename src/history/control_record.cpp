#include "history/control_record.h"

#include "storage/byte_order.h"

namespace qx {
namespace {

namespace hf = histfmt;

uint16_t Word(const Run& run, size_t offset) { return GetLE16(&run.history.control[offset]); }

void PutWord(Run& run, size_t offset, uint16_t value) {
  PutLE16(&run.history.control[offset], value);
}

bool ValidEntry(int entry) { return entry >= 1 && entry <= static_cast<int>(hf::kHistoryMax); }

size_t EntryOffset(int entry) { return hf::kHistory + (entry - 1) * hf::kStepRefSize; }

}  // namespace

uint8_t GetState(const Run& run) { return run.history.control[hf::kState]; }
void SetState(Run& run, uint8_t state) { run.history.control[hf::kState] = state; }

bool GetSynonymSearch(const Run& run) { return run.history.control[hf::kSynonymSearch] == 1; }
void SetSynonymSearch(Run& run, bool on) { run.history.control[hf::kSynonymSearch] = on ? 1 : 0; }

StepRef GetCurrentStep(const Run& run) {
  return {Word(run, hf::kCurrentFirst), Word(run, hf::kCurrentCount)};
}

void SetCurrentStep(Run& run, StepRef step) {
  PutWord(run, hf::kCurrentFirst, step.first);
  PutWord(run, hf::kCurrentCount, step.records);
}

uint16_t GetCurrentFirst(const Run& run) { return Word(run, hf::kCurrentFirst); }
uint16_t GetCurrentCount(const Run& run) { return Word(run, hf::kCurrentCount); }

uint16_t GetHandedOverDocument(const Run& run) { return Word(run, hf::kHandedOverDocument); }
void SetHandedOverDocument(Run& run, uint16_t document) {
  PutWord(run, hf::kHandedOverDocument, document);
}

uint16_t GetResumeRecord(const Run& run) { return Word(run, hf::kResumeRecord); }
void SetResumeRecord(Run& run, uint16_t record) { PutWord(run, hf::kResumeRecord, record); }

uint16_t GetResumeOffset(const Run& run) { return Word(run, hf::kResumeOffset); }
void SetResumeOffset(Run& run, uint16_t offset) { PutWord(run, hf::kResumeOffset, offset); }

uint8_t GetHistoryCount(const Run& run) { return run.history.control[hf::kHistoryCount]; }
void SetHistoryCount(Run& run, uint8_t count) { run.history.control[hf::kHistoryCount] = count; }

StepRef GetHistoryEntry(const Run& run, int entry) {
  if (!ValidEntry(entry)) return {};
  const size_t at = EntryOffset(entry);
  return {Word(run, at), Word(run, at + 2)};
}

void SetHistoryEntry(Run& run, int entry, StepRef step) {
  if (!ValidEntry(entry)) return;
  const size_t at = EntryOffset(entry);
  PutWord(run, at, step.first);
  PutWord(run, at + 2, step.records);
}

void ResetControlRecord(Run& run) {
  run.history.control.fill(0);
  SetState(run, hf::kStateFresh);
}

bool HasSelection(uint8_t state) {
  if (state > 15) return false;
  return state != 6 && state != 7 && state != 10 && state != 12;
}

}  // namespace qx
