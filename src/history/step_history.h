// Making a written step list the current selection and keeping the steps it
// refines in the history of the control record.
#pragma once

#include <cstdint>

#include "history/control_record.h"

namespace qx {

// FINDEN empties the history; a refining step pushes the selection it refines.
// With 124 entries already the oldest one is dropped to make room, so that a
// long chain of steps goes on and keeps the 124 latest earlier steps.
void PushStep(ControlRecord& control, uint8_t command, uint16_t first, uint16_t records);

}  // namespace qx
