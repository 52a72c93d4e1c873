// The control record, record 0 of BOOL.QX0, which the run keeps in memory as
// its 512-byte image; every field is read and changed there. Words are
// little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "history/history_format.h"

namespace qx {

struct ControlRecord {
  std::array<uint8_t, histfmt::kRecordSize> bytes{};
  bool operator==(const ControlRecord&) const = default;
};

// A step's list: its first record and its number of records.
struct StepRef {
  uint16_t first = 0;
  uint16_t records = 0;
};

uint8_t GetState(const ControlRecord& c);
void SetState(ControlRecord& c, uint8_t state);
bool GetSynonymSearch(const ControlRecord& c);
void SetSynonymSearch(ControlRecord& c, bool on);

// The current selection: (currentFirst, currentCount).
StepRef GetCurrentStep(const ControlRecord& c);
void SetCurrentStep(ControlRecord& c, StepRef step);
uint16_t GetCurrentFirst(const ControlRecord& c);
uint16_t GetCurrentCount(const ControlRecord& c);

uint16_t GetHandedOverDocument(const ControlRecord& c);
void SetHandedOverDocument(ControlRecord& c, uint16_t document);
uint16_t GetResumeRecord(const ControlRecord& c);
void SetResumeRecord(ControlRecord& c, uint16_t record);
uint16_t GetResumeOffset(const ControlRecord& c);
void SetResumeOffset(ControlRecord& c, uint16_t offset);

// historyCount is 0 to 124; entries are numbered from 1, oldest first. An entry
// number outside 1..124 reads as an empty StepRef and is not written.
uint8_t GetHistoryCount(const ControlRecord& c);
void SetHistoryCount(ControlRecord& c, uint8_t count);
StepRef GetHistoryEntry(const ControlRecord& c, int entry);
void SetHistoryEntry(ControlRecord& c, int entry, StepRef step);

// A fresh control record: every byte 0, state 18 (BEENDEN: no search step yet).
void ResetControlRecord(ControlRecord& c);

// Whether a state stands for a current selection that the selection commands
// may use: not in a fresh record (18) or after a numbered hand-over (6), nor
// for the codes 7, 10, 12 and those above 15; "ver" without a number (5)
// leaves its selection usable in the next run.
bool HasSelection(uint8_t state);

// Whether the run follows one that ended by handing a document over.
bool FollowsHandOver(const ControlRecord& c);

}  // namespace qx
