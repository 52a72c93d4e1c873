#include "search/index_check.h"

#include "run/data_file_name.h"
#include "search/index_format.h"
#include "storage/file_checks.h"

namespace qx {

void CheckIndexFile(Run& run) {
  Storage& st = run.storage;
  IndexFile& index = run.index;
  const std::string name = DataFileName(run, kIndexFileName);
  if (!FileExists(st, name)) return;
  OpenExisting(st, index.file, name, indexfmt::kBlockSize);
  if (st.fatalFlag) return;
  index.scan.blockNumber = indexfmt::kRootBlock;
  ReadRecord(st, index.file, indexfmt::kRootBlock, index.scan.block.data());
  if (!CheckIo(st, name)) return;
  if (index.scan.block[indexfmt::kKind] != indexfmt::kKindRootOrEnd) {
    run.console().WriteLine("");
    run.console().WriteLine("Suchindex fehlerhaft");
  }
}

}  // namespace qx
