#include "run/program_frame.h"

#include "storage/system_record.h"

namespace qx {

// Until the command loop joins, a run only loads the configuration.
int RunProgram(Run& run) {
  LoadSystemRecord(run.storage, run.system);
  return run.fatal() ? 1 : 0;
}

}  // namespace qx
