// The search layer on the storage bench, drive B: INV.QX0 as given, BOOL.QX0
// made fresh by the history file's own open; optionally under a fault plan.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "history/history_file.h"
#include "history/step_list_reader.h"
#include "qxdb/build/index_writer.h"
#include "search/index_file.h"
#include "search/search_step.h"
#include "storage/byte_order.h"
#include "storage/file_checks.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {

// Index blocks laid out by the database tool: kind-0 keys with their
// documents, ascending.
inline std::string ToolIndex(const std::vector<std::pair<std::string, std::vector<uint16_t>>>& keys,
                             const qxdb::IndexShape& shape = {}) {
  std::vector<qxdb::KeywordEntry> entries;
  for (const auto& [key, documents] : keys) {
    qxdb::KeywordEntry e{key, 0, {}};
    for (uint16_t d : documents) qx::AppendBE16(e.data, d);
    entries.push_back(e);
  }
  qxdb::IndexFile file;
  const qxdb::Status st = qxdb::MakeIndexFile(entries, shape, file);
  EXPECT_TRUE(st.ok) << st.message;
  return {file.bytes.begin(), file.bytes.end()};
}

struct SearchBench : StorageBench {
  explicit SearchBench(const std::string& inv, const std::string& plan = "") {
    dir.Write("B/INV.QX0", inv);
    if (!plan.empty()) InjectFaults(plan);
    qx::OpenHistoryFile(st, history, "B:BOOL.QX0");
    qx::OpenExisting(st, index.file, "B:INV.QX0", 512);
    EXPECT_FALSE(st.fatalFlag);
  }

  // One step; what it wrote.
  std::string Step(uint8_t command, const std::string& value) {
    qx::RunSearchStep(st, index, history, command, qx::SearchValueOf(value));
    return console.TakeOutput();
  }

  // The current selection as stored.
  std::vector<uint16_t> Selection() {
    std::vector<uint16_t> documents;
    qx::StepListReader reader;
    for (bool more = reader.Start(st, history, qx::GetCurrentStep(history.control)); more;
         more = reader.Next(st, history)) {
      documents.push_back(reader.document);
    }
    EXPECT_FALSE(st.fatalFlag) << console.Output();
    return documents;
  }

  // The file operations of the fault layer so far, without their numbers.
  size_t Count(const std::string& opAndName) const {
    size_t n = 0;
    for (const std::string& op : Operations()) n += op == opAndName;
    return n;
  }

  qx::HistoryFile history;
  qx::IndexFile index;
};

}  // namespace qxtest
