#include "search/index_listing.h"

#include <string>
#include <string_view>

#include "search/index_reader.h"
#include "storage/line_input.h"

namespace qx {
namespace {

namespace ix = indexfmt;

// One line for the entry the scan stands on. A keyword's count is that of
// the last part of its entry, on which the scan then stands.
bool ListEntry(Storage& st, IndexFile& index) {
  IndexScan& s = index.scan;
  st.console->Write(CurrentKey(s));
  if (s.entry.kind == ix::kEntryMainSynonym || s.entry.kind == ix::kEntrySynonym) {
    st.console->WriteLine(" (S)");
    return true;
  }
  while (s.entry.continuation != 0) {
    if (!NextPart(st, index)) return false;
  }
  st.console->WriteLine(" (" + std::to_string(s.entry.documentCount) + ")");
  return true;
}

}  // namespace

void ListIndex(Storage& st, IndexFile& index, const SystemRecord& config,
               const SearchValue& value) {
  const std::string_view prefix(value.text.data(), value.literalPrefixLength);
  if (!DescendToLeaf(st, index, prefix)) return;
  ScanToKey(st, index, prefix);
  if (st.fatalFlag) return;
  while (true) {
    st.console->WriteLine("");
    for (int lines = 0; lines < kIndexPageLines && OnLeaf(index.scan); ++lines) {
      if (!ListEntry(st, index) || !NextEntry(st, index)) return;
    }
    if (!OnLeaf(index.scan)) break;
    st.console->Write("Genug gesehen? ");
    if (AskYesNo(*st.console, config)) return;
  }
  st.console->WriteLine("Ende. Keine Worte mehr");
}

}  // namespace qx
