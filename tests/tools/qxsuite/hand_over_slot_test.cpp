// The hand-over slot as the runner reads it from the data drive's change
// register: only from a regular file reached without a link, whatever the
// case of its name, and only when the whole header is there.
#include "qxsuite/hand_over_slot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "documents/access_register.h"
#include "support/temp_dir.h"

namespace qxsuite {
namespace {

// A register header with document 59 in slot 0, 12 in slot 1 and 300 as
// the last replacement record.
std::string Header() {
  qx::AccessHeader h;
  qx::SetLastTermRecord(h, 300);
  qx::SetHandOverSlot(h, 0, {59, 0, 2});
  qx::SetHandOverSlot(h, 1, {12, 0, 2});
  return std::string(h.bytes.begin(), h.bytes.end());
}

TEST(HandOverSlot, ReadsTheStationsSlotFromARegisterThatIsAllThere) {
  struct Case {
    std::string name;
    std::function<void(const qxtest::TempDir&)> plant;
    bool read;
  };
  const std::vector<Case> cases = {
      {"the register", [](const qxtest::TempDir& d) { d.Write("db/B/ACCESS.QX0", Header()); },
       true},
      {"with entries behind the header",
       [](const qxtest::TempDir& d) {
         d.Write("db/B/ACCESS.QX0", Header() + std::string(512, 'x'));
       },
       true},
      {"named in lower case",
       [](const qxtest::TempDir& d) { d.Write("db/B/access.qx0", Header()); }, true},
      {"missing", [](const qxtest::TempDir& d) { d.MakeDirectory("db/B"); }, false},
      {"shorter than its header",
       [](const qxtest::TempDir& d) { d.Write("db/B/ACCESS.QX0", Header().substr(0, 511)); },
       false},
      {"a link to a register",
       [](const qxtest::TempDir& d) {
         d.Write("elsewhere", Header());
         d.MakeDirectory("db/B");
         ASSERT_EQ(::symlink("../../elsewhere", d.PathOf("db/B/ACCESS.QX0").c_str()), 0);
       },
       false},
      {"a directory", [](const qxtest::TempDir& d) { d.MakeDirectory("db/B/ACCESS.QX0"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qxtest::TempDir dir;
    c.plant(dir);
    const HandOverSlotState state = ReadHandOverSlot(dir.PathOf("db"), "B/WORK0.TXT");
    EXPECT_EQ(state.read, c.read);
    EXPECT_EQ(state.document, c.read ? 59 : 0);
    EXPECT_EQ(state.lastTermRecord, c.read ? 300 : 0);
  }
}

}  // namespace
}  // namespace qxsuite
