// The storage layer on a fresh temporary directory, reporting to a scripted
// console; optionally under a fault plan. The benches of the layers above
// add the parts of their layer to it. Files are laid out by relative path
// ("QXSYS.COM", "B/DOC.QX0").
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/fault_file_system.h"
#include "platform/host_file_system.h"
#include "platform/scripted_console.h"
#include "storage/storage.h"
#include "storage/system_record.h"
#include "support/database_fixture.h"
#include "support/temp_dir.h"

namespace qxtest {

// The configuration as the fixture writes it, decoded.
inline qx::SystemRecord DecodedSystem(const SystemOptions& options = {}) {
  const std::string image = SystemFile(options);
  qx::SystemRecord system;
  qx::DecodeSystemRecord(reinterpret_cast<const uint8_t*>(image.data()), system);
  return system;
}

struct StorageBench {
  explicit StorageBench(std::vector<std::string> typedLines = {})
      : host(dir.path()), console(std::move(typedLines)) {
    st.fs = &host;
    st.console = &console;
  }

  void Lay(const std::map<std::string, std::string>& files) {
    for (const auto& [rel, bytes] : files) dir.Write(rel, bytes);
  }

  // Puts a fault-injecting layer with this plan between the storage and the host.
  void InjectFaults(qx::FaultPlan plan) {
    faults = std::make_unique<qx::FaultFileSystem>(host, std::move(plan));
    st.fs = faults.get();
  }
  void InjectFaults(const std::string& planText) {
    qx::FaultPlan plan;
    std::string error;
    ASSERT_TRUE(qx::ParseFaultPlan(planText, plan, error)) << error;
    InjectFaults(std::move(plan));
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
  qx::Storage st;
};

}  // namespace qxtest
