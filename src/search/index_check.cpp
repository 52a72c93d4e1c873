#include "search/index_check.h"

#include "search/index_format.h"
#include "storage/file_checks.h"

namespace qx {

void CheckIndexFile(Storage& st, IndexFile& index, const std::string& name) {
  // A missing file stays unopened under its name, so that the first search
  // reports its failed read with the name.
  index.file.name = name;
  if (!FileExists(st, name)) return;
  OpenExisting(st, index.file, name, indexfmt::kBlockSize);
  if (st.fatalFlag) return;
  index.scan.blockNumber = indexfmt::kRootBlock;
  ReadRecord(st, index.file, indexfmt::kRootBlock, index.scan.block.data());
  if (!CheckIo(st, name)) return;
  if (index.scan.block[indexfmt::kKind] != indexfmt::kKindRootOrEnd) {
    st.console->WriteLine("");
    st.console->WriteLine("Suchindex fehlerhaft");
  }
}

}  // namespace qx
