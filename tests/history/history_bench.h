// The history layer on the storage bench: data drive B, the history file, its
// selection cursor and the command that uses it. Helpers build and patch
// BOOL.QX0 through the history file itself.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "history/history_file.h"
#include "history/selection_cursor.h"
#include "history/step_list_writer.h"
#include "storage/command_state.h"
#include "storage/station.h"
#include "support/dialogue_texts.h"
#include "support/storage_bench.h"

namespace qxtest {

using Record = std::array<uint8_t, 512>;

// The report of a read or write of BOOL.QX0 that failed with this status.
inline std::string IoReport(const std::string& status4) {
  return "Schreib/Lesefehler auf Datei: B:BOOL.QX0" + status4 + "\n" + kWait;
}

// Documents first, first + step, ...: n numbers whose two bytes differ.
inline std::vector<uint16_t> Documents(int n, uint16_t first = 0x0102, uint16_t step = 3) {
  std::vector<uint16_t> docs;
  for (int i = 0; i < n; ++i) docs.push_back(static_cast<uint16_t>(first + i * step));
  return docs;
}

inline qx::DocumentSource From(const std::vector<uint16_t>& docs) {
  auto at = std::make_shared<size_t>(0);
  return [&docs, at](uint16_t& d) {
    if (*at >= docs.size()) return false;
    d = docs[(*at)++];
    return true;
  };
}

struct HistoryBench : StorageBench {
  explicit HistoryBench(std::vector<std::string> typedLines = {}, bool makeDrive = true)
      : StorageBench(std::move(typedLines)) {
    station.dataDrive = system.dataDrive;
    if (makeDrive) dir.MakeDirectory("B");
  }

  std::string FileBytes() const { return dir.Read("B/BOOL.QX0"); }
  bool FileThere() const { return dir.Exists("B/BOOL.QX0"); }

  Record ReadBack(int n) {
    Record r{};
    qx::ReadRecord(st, history.file, n, r.data());
    EXPECT_EQ(st.ioStatus, 0) << "record " << n;
    return r;
  }

  void Patch(int n, const std::function<void(Record&)>& change) {
    Record r = ReadBack(n);
    change(r);
    qx::WriteRecord(st, history.file, n, r.data());
    ASSERT_EQ(st.ioStatus, 0);
  }

  qx::StepListWritten Write(uint8_t command, const std::string& value,
                            const std::vector<uint16_t>& docs) {
    return qx::WriteStepList(st, history, command, qx::SearchValueOf(value), From(docs));
  }

  qx::SystemRecord system = DecodedSystem();
  qx::Station station;
  qx::HistoryFile history;
  qx::SelectionCursor cursor;
  qx::CommandState command;
};

}  // namespace qxtest
