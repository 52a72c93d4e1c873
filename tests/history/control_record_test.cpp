/*
 * Checks the control record as raw bytes, and the rule that tells from its state byte whether a
 * selection exists. The setters work on the 512-byte array inside HistoryFile, so the tests need
 * no opened file. One test fills the fields and compares the whole array, which also catches a
 * write to a wrong place; the other runs HasSelection over a table of state codes.
 */
#include "history/control_record.h"

#include <gtest/gtest.h>

#include <array>

#include "history/history_file.h"
#include "storage/byte_order.h"

namespace qx {
namespace {

TEST(ControlRecord, FieldsLieAtTheirOffsetsLittleEndian) {
  HistoryFile history;
  ResetControlRecord(history.control);
  SetSynonymSearch(history.control, true);
  SetCurrentStep(history.control, {0x0102, 0x0304});
  SetHandedOverDocument(history.control, 0x0506);
  SetResumeRecord(history.control, 0x0708);
  SetResumeOffset(history.control, 0x090A);
  SetHistoryCount(history.control, 124);
  SetHistoryEntry(history.control, 1, {0x1112, 0x1314});
  // Entry n starts at byte 15 + 4 * (n - 1), so entry 124 fills bytes 507 to 510, and a 125th
  // would run from 511 past the end of the record.
  SetHistoryEntry(history.control, 124, {0x2122, 0x2324});
  SetHistoryEntry(history.control, 0, {0xFFFF, 0xFFFF});    // no such entry
  SetHistoryEntry(history.control, 125, {0xFFFF, 0xFFFF});  // nor this one

  std::array<uint8_t, 512> want{};
  want[2] = 18;
  want[3] = 1;
  PutLE16(&want[4], 0x0102);
  PutLE16(&want[6], 0x0304);
  PutLE16(&want[8], 0x0506);
  PutLE16(&want[10], 0x0708);
  PutLE16(&want[12], 0x090A);
  want[14] = 124;
  PutLE16(&want[15], 0x1112);
  PutLE16(&want[17], 0x1314);
  PutLE16(&want[507], 0x2122);
  PutLE16(&want[509], 0x2324);
  EXPECT_EQ(history.control.bytes, want);
  EXPECT_EQ(GetHistoryEntry(history.control, 125).first, 0);

  // The reset has to clear a used record, not just set the state byte, or old steps would survive
  // it.
  ResetControlRecord(history.control);
  std::array<uint8_t, 512> fresh{};
  fresh[2] = 18;
  EXPECT_EQ(history.control.bytes, fresh);
}

TEST(ControlRecord, OnlySearchStepsAndAnUnnumberedHandOverLeaveASelection) {
  struct Case {
    const char* what;
    uint8_t state;
    bool selection;
  };
  const Case cases[] = {
      {"FINDEN", kCmdFinden, true},
      {"UND", kCmdUnd, true},
      {"NICHT", kCmdNicht, true},
      {"ODER", kCmdOder, true},
      {"after ver without a number", kCmdVer, true},
      {"after v with a number", kCmdV, false},
      {"z", kCmdZ, false},
      {"ZEIGEN", kCmdZeigen, true},
      {"l", kCmdL, false},
      {"s", kCmdS, false},
      {"GESCH, the highest that counts", kCmdGesch, true},
      {"INDEX, the first above it", kCmdIndex, false},
      {"a fresh record", histfmt::kStateFresh, false},
      {"a byte no command has", 200, false},
      {"zero", 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasSelection(c.state), c.selection) << c.what;
}

}  // namespace
}  // namespace qx
