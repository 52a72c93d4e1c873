// A run on a fresh temporary directory (the current drive) with a scripted
// console and a configuration built by the database fixture; optionally under
// a fault plan. Files are laid out by relative path ("QXSYS.COM", "B/DOC.QX0").
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault_file_system.h"
#include "platform/host_file_system.h"
#include "platform/scripted_console.h"
#include "run/run.h"
#include "storage/system_record.h"
#include "support/database_fixture.h"
#include "support/dialogue_texts.h"
#include "support/temp_dir.h"

namespace qxtest {

struct RunBench {
  explicit RunBench(std::vector<std::string> typed = {}, const SystemOptions& options = {})
      : host(dir.path()), console(std::move(typed)), run(host, console) {
    const std::string image = SystemFile(options);
    qx::DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), run.system);
    run.station.dataDrive = run.system.dataDrive;
  }

  void Lay(const std::map<std::string, std::string>& files) {
    for (const auto& [rel, bytes] : files) dir.Write(rel, bytes);
  }

  void InjectFaults(const std::string& planText) {
    qx::FaultPlan plan;
    std::string error;
    ASSERT_TRUE(qx::ParseFaultPlan(planText, plan, error)) << error;
    faults = std::make_unique<qx::FaultFileSystem>(host, std::move(plan));
    run.storage.fs = faults.get();
  }

  // The operations the fault layer saw, without their sequence numbers.
  std::vector<std::string> Operations() const {
    std::vector<std::string> ops;
    for (const std::string& line : faults->Log()) ops.push_back(line.substr(line.find(' ') + 1));
    return ops;
  }

  TempDir dir;
  qx::HostFileSystem host;
  std::unique_ptr<qx::FaultFileSystem> faults;
  qx::ScriptedConsole console;
  qx::Run run;
};

}  // namespace qxtest
