// The documents layer on the storage bench: the document files open and the
// AccessHeader read, on a database laid out by the fixture; optionally a
// selection in BOOL.QX0 written through the history file, and a fault plan.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "documents/document_files.h"
#include "documents/header_records.h"
#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "history/step_list_writer.h"
#include "history/step_stack.h"
#include "storage/command_state.h"
#include "storage/file_checks.h"
#include "storage/system_record.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {

struct DocumentBench : StorageBench {
  explicit DocumentBench(const DatabaseOptions& o = {}, std::vector<std::string> typed = {},
                         const std::map<std::string, std::string>& replaced = {},
                         const std::string& faultPlan = "")
      : StorageBench(std::move(typed)), system(DecodedSystem(o.system)) {
    Lay(MinimalDatabase(o));
    Lay(replaced);
    // The plan counts the operations of the opening below too.
    InjectFaults(faultPlan);
    qx::DocumentFiles& d = documents;
    qx::OpenExisting(st, d.doc, "B:DOC.QX0", 256);
    qx::OpenExisting(st, d.access, "B:ACCESS.QX0", 512);
    qx::OpenExisting(st, d.term, "B:TERM.QX0", 256);
    EXPECT_TRUE(qx::ReadAccessHeader(st, d));
    EXPECT_FALSE(st.fatalFlag);
  }

  // The documents as the current selection of a FINDEN step.
  void Select(const std::vector<uint16_t>& documents) {
    qx::CreateRecordFile(st, history.file, "B:BOOL.QX0", 512);
    qx::ResetControlRecord(history.control);
    size_t at = 0;
    const qx::StepListWritten w =
        qx::WriteStepList(st, history, qx::kCmdFinden, {}, [&](uint16_t& document) {
          if (at == documents.size()) return false;
          document = documents[at++];
          return true;
        });
    qx::PushStep(history.control, qx::kCmdFinden, w.first, w.records);
    qx::ResetResume(history.control);
    ASSERT_FALSE(st.fatalFlag);
  }

  std::string Access() const { return dir.Read("B/ACCESS.QX0"); }
  std::string Output() { return console.TakeOutput(); }

  qx::SystemRecord system;
  qx::DocumentFiles documents;
  qx::HistoryFile history;
  qx::SelectionCursor cursor;
};

// A command as the loop hands it on: its code and the value of its word.
inline qx::CommandState CommandOf(uint8_t code, const std::string& word = "") {
  qx::CommandState command;
  command.commandCode = code;
  command.value = qx::SearchValueOf(word);
  return command;
}

// The report of a corrupt structure in the named file.
inline std::string CorruptReport(const std::string& name) {
  return "Schreib/Lesefehler auf Datei: " + name + "  30\n" + kWait;
}

}  // namespace qxtest
