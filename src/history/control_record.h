// Field access to the control record, record 0 of BOOL.QX0, which the run keeps
// as its 512-byte image in run.history.control. Words are little-endian.
#pragma once

#include <cstdint>

#include "run/run.h"

namespace qx {

// A step's list: its first record and its number of records.
struct StepRef {
  uint16_t first = 0;
  uint16_t records = 0;
};

uint8_t GetState(const Run& run);
void SetState(Run& run, uint8_t state);
bool GetSynonymSearch(const Run& run);
void SetSynonymSearch(Run& run, bool on);

// The current selection: (currentFirst, currentCount).
StepRef GetCurrentStep(const Run& run);
void SetCurrentStep(Run& run, StepRef step);
uint16_t GetCurrentFirst(const Run& run);
uint16_t GetCurrentCount(const Run& run);

uint16_t GetHandedOverDocument(const Run& run);
void SetHandedOverDocument(Run& run, uint16_t document);
uint16_t GetResumeRecord(const Run& run);
void SetResumeRecord(Run& run, uint16_t record);
uint16_t GetResumeOffset(const Run& run);
void SetResumeOffset(Run& run, uint16_t offset);

// historyCount is 0 to 124; entries are numbered from 1, oldest first. An entry
// number outside 1..124 reads as an empty StepRef and is not written.
uint8_t GetHistoryCount(const Run& run);
void SetHistoryCount(Run& run, uint8_t count);
StepRef GetHistoryEntry(const Run& run, int entry);
void SetHistoryEntry(Run& run, int entry, StepRef step);

// A fresh control record: every byte 0, state 18, no search step yet.
void ResetControlRecord(Run& run);

// Whether a state stands for a current selection that the selection commands
// may use: not in a fresh record (18) or after a numbered hand-over (6), nor
// for the codes 7, 10, 12 and those above 15; "ver" without a number (5)
// leaves its selection usable in the next run.
bool HasSelection(uint8_t state);

}  // namespace qx
