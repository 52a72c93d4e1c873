/*
 * Checks how start-up tests the search index: CheckIndexFile looks for INV.QX0, opens it and
 * judges the kind of its first block. A missing file is accepted in silence, a wrong kind brings a
 * warning, and only a failed open or read is fatal.
 */
#include "search/index_check.h"

#include <gtest/gtest.h>

#include "search/index_file.h"
#include "storage/data_file_name.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {
namespace {

// The index of a run on data drive B, checked as start-up checks it.
struct CheckBench : StorageBench {
  using StorageBench::StorageBench;
  void Check() { qx::CheckIndexFile(st, index, qx::DataFileName('B', qx::kIndexFileName)); }
  qx::IndexFile index;
};

TEST(CheckIndexFile, RootBlockKindDecidesTheWarning) {
  struct Case {
    std::string index;  // "-": no INV.QX0
    std::string output;
    bool open;
  };
  const std::string good = IndexFile({{"HAUS", 0, {5}}});
  std::string leafRoot = good;
  // Overwrites the kind byte of the root block. Both 1 and 2 must bring the same warning.
  leafRoot[4] = 2;
  std::string innerRoot = good;
  innerRoot[4] = 1;
  // At 511 bytes the file is one short of a full block, so the read fails with status 1 before any
  // kind is judged. The file stays open even then.
  const Case cases[] = {
      {"-", "", false},
      {good, "", true},
      {leafRoot, "\nSuchindex fehlerhaft\n", true},
      {innerRoot, "\nSuchindex fehlerhaft\n", true},
      {good.substr(0, 511), "Schreib/Lesefehler auf Datei: B:INV.QX0   1\n" + kWait, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    CheckBench b({"x"});
    // The row without an index writes no file, so nothing else would create the directory.
    b.dir.MakeDirectory("B");
    if (c.index != "-") b.dir.Write("B/INV.QX0", c.index);
    b.Check();
    EXPECT_EQ(b.console.Output(), c.output);
    EXPECT_EQ(b.index.file.open, c.open);
    EXPECT_EQ(b.st.fatalFlag, c.output.starts_with("Schreib"));
  }
}

TEST(CheckIndexFile, OpenFailureIsReported) {
  CheckBench b({"x"});
  b.dir.Write("B/INV.QX0", IndexFile({{"HAUS", 0, {5}}}));
  b.InjectFaults("fail open B:INV.QX0");
  b.Check();
  EXPECT_EQ(b.console.Output(),
            "Fehler beim \x99"
            "ffnen der Datei: B:INV.QX0 255\n" +
                kWait);
  EXPECT_TRUE(b.st.fatalFlag);
  // After the failed open nothing is read.
  EXPECT_EQ(b.Operations(), (std::vector<std::string>{"exists B:INV.QX0", "open B:INV.QX0"}));
}

}  // namespace
}  // namespace qxtest
