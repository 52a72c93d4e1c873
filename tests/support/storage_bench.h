// The storage layer on a fresh temporary directory, reporting to a scripted
// console; optionally under a fault plan.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fault_file_system.h"
#include "platform/host_file_system.h"
#include "platform/scripted_console.h"
#include "storage/storage.h"
#include "support/temp_dir.h"

namespace qxtest {

struct StorageBench {
  explicit StorageBench(std::vector<std::string> typedLines = {})
      : host(dir.path()), console(std::move(typedLines)) {
    st.fs = &host;
    st.console = &console;
  }

  // Puts a fault-injecting layer with this plan between the storage and the host.
  void InjectFaults(qx::FaultPlan plan) {
    faults = std::make_unique<qx::FaultFileSystem>(host, std::move(plan));
    st.fs = faults.get();
  }

  TempDir dir;
  qx::HostFileSystem host;
  std::unique_ptr<qx::FaultFileSystem> faults;
  qx::ScriptedConsole console;
  qx::Storage st;
};

}  // namespace qxtest
