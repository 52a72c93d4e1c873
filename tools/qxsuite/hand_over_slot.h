// What the change register of the data drive says about a hand-over: the
// document in the station's hand-over slot and the last record of the
// replacement texts. The runner reads it before the editor runs, to name
// the document, and again after the next run of the search program, which
// stores the returned text by appending it to TERM.QX0: a last record that
// moved on tells that the text was stored.
#pragma once

#include <cstdint>
#include <string>

namespace qxsuite {

struct HandOverSlotState {
  bool read = false;      // false: no register, or one too short to hold its header
  uint16_t document = 0;  // 0: the slot is free
  uint16_t lastTermRecord = 0;
};

// workFile is the work file as QX1.BAT names it, relative to the database
// directory ("B/WORK0.TXT"): the register lies on the same drive. The file
// is found whatever the case of its name and read only when it is a regular
// file reached without a symbolic link.
HandOverSlotState ReadHandOverSlot(const std::string& directory, const std::string& workFile);

}  // namespace qxsuite
