// A run whose document files are open and whose AccessHeader is read, on a
// database laid out by the fixture; optionally a selection in BOOL.QX0
// written through the history file, and a fault plan.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "documents/document_headers.h"
#include "history/step_history.h"
#include "history/step_list.h"
#include "storage/file_checks.h"
#include "support/run_bench.h"

namespace qxtest {

struct DocumentBench : RunBench {
  explicit DocumentBench(const DatabaseOptions& o = {}, std::vector<std::string> typed = {},
                         const std::map<std::string, std::string>& replaced = {},
                         const std::string& faultPlan = "")
      : RunBench(std::move(typed), o.system) {
    Lay(MinimalDatabase(o));
    Lay(replaced);
    // The plan counts the operations of the opening below too.
    InjectFaults(faultPlan);
    qx::Storage& st = run.storage;
    qx::DocumentFiles& d = run.documents;
    qx::OpenExisting(st, d.doc, "B:DOC.QX0", 256);
    qx::OpenExisting(st, d.access, "B:ACCESS.QX0", 512);
    qx::OpenExisting(st, d.term, "B:TERM.QX0", 256);
    EXPECT_TRUE(qx::ReadAccessHeader(st, d));
    EXPECT_FALSE(st.fatalFlag);
  }

  // The documents as the current selection of a FINDEN step.
  void Select(const std::vector<uint16_t>& documents) {
    qx::Storage& st = run.storage;
    qx::CreateRecordFile(st, run.history.file, "B:BOOL.QX0", 512);
    qx::ResetControlRecord(run.history.control);
    size_t at = 0;
    const qx::StepListWritten w =
        qx::WriteStepList(st, run.history, qx::kCmdFinden, {}, [&](uint16_t& document) {
          if (at == documents.size()) return false;
          document = documents[at++];
          return true;
        });
    qx::PushStep(run.history.control, qx::kCmdFinden, w.first, w.records);
    qx::ResetResume(run.history.control);
    ASSERT_FALSE(st.fatalFlag);
  }

  std::string Access() const { return dir.Read("B/ACCESS.QX0"); }
  std::string Output() { return console.TakeOutput(); }
};

// The report of a corrupt structure in the named file.
inline std::string CorruptReport(const std::string& name) {
  return "Schreib/Lesefehler auf Datei: " + name + "  30\n" + kWait;
}

}  // namespace qxtest
