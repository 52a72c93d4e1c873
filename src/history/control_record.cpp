/*
 * Reads and writes the fields of the control record directly in its 512-byte image, so no second
 * copy of a value can drift from the bytes. Word fields go through one pair of little-endian
 * helpers, single-byte fields straight to the array. Nothing here touches the disk: a change lasts
 * beyond the run only if the caller writes the image as record 0. The setters store what they are
 * given, so keeping count, entries and current step consistent is up to the caller.
 */
#include "history/control_record.h"

#include "storage/byte_order.h"
#include "storage/command_codes.h"

namespace qx {
namespace {

namespace hf = histfmt;

uint16_t Word(const ControlRecord& c, size_t offset) { return GetLE16(&c.bytes[offset]); }

void PutWord(ControlRecord& c, size_t offset, uint16_t value) { PutLE16(&c.bytes[offset], value); }

bool ValidEntry(int entry) { return entry >= 1 && entry <= static_cast<int>(hf::kHistoryMax); }

// Entry 1 lies at 15 and entry 124 at 15 + 123 * 4 = 507, ending at byte 510 inside the record.
// Entry 0 would give 11 and hit the resume fields and the count, hence ValidEntry before each use.
size_t EntryOffset(int entry) { return hf::kHistory + (entry - 1) * hf::kStepRefSize; }

}  // namespace

uint8_t GetState(const ControlRecord& c) { return c.bytes[hf::kState]; }
void SetState(ControlRecord& c, uint8_t state) { c.bytes[hf::kState] = state; }

// Any stored byte other than 1 reads as off.
bool GetSynonymSearch(const ControlRecord& c) { return c.bytes[hf::kSynonymSearch] == 1; }
void SetSynonymSearch(ControlRecord& c, bool on) { c.bytes[hf::kSynonymSearch] = on ? 1 : 0; }

StepRef GetCurrentStep(const ControlRecord& c) {
  return {Word(c, hf::kCurrentFirst), Word(c, hf::kCurrentCount)};
}

void SetCurrentStep(ControlRecord& c, StepRef step) {
  PutWord(c, hf::kCurrentFirst, step.first);
  PutWord(c, hf::kCurrentCount, step.records);
}

uint16_t GetCurrentFirst(const ControlRecord& c) { return Word(c, hf::kCurrentFirst); }
uint16_t GetCurrentCount(const ControlRecord& c) { return Word(c, hf::kCurrentCount); }

uint16_t GetHandedOverDocument(const ControlRecord& c) { return Word(c, hf::kHandedOverDocument); }
void SetHandedOverDocument(ControlRecord& c, uint16_t document) {
  PutWord(c, hf::kHandedOverDocument, document);
}

uint16_t GetResumeRecord(const ControlRecord& c) { return Word(c, hf::kResumeRecord); }
void SetResumeRecord(ControlRecord& c, uint16_t record) { PutWord(c, hf::kResumeRecord, record); }

uint16_t GetResumeOffset(const ControlRecord& c) { return Word(c, hf::kResumeOffset); }
void SetResumeOffset(ControlRecord& c, uint16_t offset) { PutWord(c, hf::kResumeOffset, offset); }

uint8_t GetHistoryCount(const ControlRecord& c) { return c.bytes[hf::kHistoryCount]; }
void SetHistoryCount(ControlRecord& c, uint8_t count) { c.bytes[hf::kHistoryCount] = count; }

StepRef GetHistoryEntry(const ControlRecord& c, int entry) {
  if (!ValidEntry(entry)) return {};
  const size_t at = EntryOffset(entry);
  return {Word(c, at), Word(c, at + 2)};
}

void SetHistoryEntry(ControlRecord& c, int entry, StepRef step) {
  if (!ValidEntry(entry)) return;
  const size_t at = EntryOffset(entry);
  PutWord(c, at, step.first);
  PutWord(c, at + 2, step.records);
}

void ResetControlRecord(ControlRecord& c) {
  // The fill also empties the history and the current step, and it must precede SetState, which it
  // would otherwise wipe out.
  c.bytes.fill(0);
  SetState(c, kCmdBeenden);
}

bool HasSelection(uint8_t state) {
  // This bound already refuses a fresh record's 18.
  if (state > kCmdGesch) return false;
  return state != kCmdV && state != kCmdZ && state != kCmdL && state != kCmdS;
}

bool FollowsHandOver(const ControlRecord& c) { return IsHandOver(GetState(c)); }

}  // namespace qx
