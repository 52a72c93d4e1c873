#include "run/exit_batch.h"

#include "storage/file_checks.h"

namespace qx {

void WriteExitBatch(Run& run, uint8_t exitCode) {
  Storage& st = run.storage;
  RecordFile batch;
  CreateRecordFile(st, batch, kExitBatchName, kByteRecordSize);
  if (!CheckOpen(st, kExitBatchName)) return;
  const std::string first = exitCode == kExitToHandOver
                                ? run.system.handOverProgram + " " + run.station.workFileName
                                : std::string("QXMENY");
  // A line that could not be written leaves the suite a batch file that runs
  // the wrong program or none: it is reported, and no later line follows it.
  for (const std::string& line : {first, std::string("QX0")}) {
    WriteText(st, batch, line + "\r\n");
    if (!CheckIo(st, kExitBatchName)) break;
  }
  CloseRecordFile(st, batch);
  CheckClose(st, kExitBatchName);
}

}  // namespace qx
