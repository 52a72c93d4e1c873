// Every byte the search can read of a small sound index changed in turn:
// each search, synonym expansion and listing either goes on as usual or
// reports the file once and ends the run with status 1, never crashing, reading
// outside a block or going round in circles (the sanitizer build and the
// run's bounded output would show it).
#include <gtest/gtest.h>

#include "fuzz_run.h"
#include "storage/byte_order.h"

namespace qxtest {
namespace {

// What a changed byte becomes: lengths and numbers at 0, 1, their largest,
// beside their sign bit and just beside what they were.
std::vector<uint8_t> Changes(uint8_t byte) {
  return {0x00,
          0x01,
          0x7F,
          0x80,
          0xFF,
          static_cast<uint8_t>(byte + 1),
          static_cast<uint8_t>(byte - 1),
          static_cast<uint8_t>(byte ^ 0x20)};
}

TEST(IndexMutation, EveryReadByteChangedEndsTheRunNormallyOrWithTheReport) {
  const qxfuzz::Files& base = qxfuzz::BaseDatabase();
  const std::string& inv = base.at("B/INV.QX0");
  const std::vector<std::string> dialogue = {
      "FINDEN *", "SYN EIN", "FINDEN HAUS", "ODER B*", "UND *A*", "NICHT VILLA", "FINDEN BUCH",
      "INDEX",    "N",       "N",           "INDEX G", "N",       "BEENDEN"};
  ASSERT_EQ(qxfuzz::RunProgramOn(base, dialogue).status, 0);
  bool reported = false;  // some changes are refused, others are sound
  bool passed = false;
  for (size_t block = 0; block * 512 < inv.size(); ++block) {
    const size_t at = block * 512;
    // The used length, the kind, and the data area as far as it is used.
    const size_t used =
        std::min<size_t>(qx::GetLE16(reinterpret_cast<const uint8_t*>(&inv[at + 2])), 500);
    std::vector<size_t> offsets = {2, 3, 4};
    for (size_t p = 1; p <= used; ++p) offsets.push_back(11 + p);
    for (const size_t o : offsets) {
      for (const uint8_t value : Changes(static_cast<uint8_t>(inv[at + o]))) {
        qxfuzz::Files files = base;
        files["B/INV.QX0"][at + o] = static_cast<char>(value);
        const qxfuzz::RunOutcome outcome = qxfuzz::RunProgramOn(files, dialogue);
        EXPECT_EQ(qxfuzz::Verdict(outcome), 0) << "block " << block << " byte " << o;
        reported = reported || outcome.status == 1;
        passed = passed || outcome.status == 0;
      }
    }
  }
  EXPECT_TRUE(reported);
  EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace qxtest
