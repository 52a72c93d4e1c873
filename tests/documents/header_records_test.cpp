/*
 * Checks that a failed read of the ACCESS.QX0 or DOC.QX0 header leaves the copy in memory and its
 * read flag alone, and that a later read sets both.
 */
#include "documents/header_records.h"

#include <gtest/gtest.h>

#include "storage/file_checks.h"
#include "support/storage_bench.h"

namespace qxtest {
namespace {

// DocumentBench expects a good header read in its constructor, so this bench leaves opening and
// reading to the test.
struct HeaderBench : StorageBench {
  using StorageBench::StorageBench;
  qx::DocumentFiles documents;
};

// A read that fails half-way must not leave half a record in memory, since
// the close of the run writes the header back.
TEST(DocumentHeaders, FailedReadKeepsTheHeaderInMemory) {
  HeaderBench b({"x", "y"});
  b.Lay(MinimalDatabase());
  b.InjectFaults("fail read B:ACCESS.QX0 short\nfail read B:DOC.QX0 short");
  qx::DocumentFiles& d = b.documents;
  qx::OpenExisting(b.st, d.access, "B:ACCESS.QX0", 512);
  qx::OpenExisting(b.st, d.doc, "B:DOC.QX0", 256);
  // 0xEE marks the memory beforehand; a partial copy would overwrite byte 0.
  d.accessHeader.bytes.fill(0xEE);
  d.documentHeader.bytes.fill(0xEE);
  EXPECT_FALSE(qx::ReadAccessHeader(b.st, b.documents));
  EXPECT_FALSE(qx::ReadDocumentHeader(b.st, b.documents));
  EXPECT_EQ(d.accessHeader.bytes[0], 0xEE);
  EXPECT_EQ(d.documentHeader.bytes[0], 0xEE);
  EXPECT_FALSE(d.accessHeaderRead);
  EXPECT_FALSE(d.documentHeaderRead);
  EXPECT_TRUE(b.st.fatalFlag);

  // The injected faults are used up by now, so the same calls succeed.
  EXPECT_TRUE(qx::ReadAccessHeader(b.st, b.documents));
  EXPECT_TRUE(qx::ReadDocumentHeader(b.st, b.documents));
  const std::string file = b.dir.Read("B/ACCESS.QX0");
  EXPECT_EQ(std::string(d.accessHeader.bytes.begin(), d.accessHeader.bytes.end()),
            file.substr(0, 512));
  EXPECT_EQ(d.documentHeader.bytes[0], 1) << "indexState";
  EXPECT_TRUE(d.accessHeaderRead && d.documentHeaderRead);
}

}  // namespace
}  // namespace qxtest
