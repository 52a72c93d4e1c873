#include "qxdb/database/document_keys.h"

#include "search/index_file.h"
#include "search/index_reader.h"
#include "storage/file_checks.h"

namespace qxdb {
namespace {

namespace ix = qx::indexfmt;

// The documents of the entry the scan stands on, over all its parts. A
// document stands once under a key; a list that names it twice gives it the
// key once.
bool TakeDocuments(qx::Storage& st, qx::IndexFile& index, DocumentKeys& keys) {
  const std::string key(qx::CurrentKey(index.scan));
  uint16_t document = 0;
  for (bool more = qx::FirstDocument(st, index, document); more;
       more = qx::NextDocument(st, index, document)) {
    std::vector<std::string>& of = keys[document];
    if (of.empty() || of.back() != key) of.push_back(key);
  }
  return !st.fatalFlag;
}

}  // namespace

Status ReadDocumentKeys(qx::Storage& st, const std::string& indexName, DocumentKeys& keys) {
  qx::IndexFile index;
  const auto failed = [&]() {
    qx::CloseRecordFile(st, index.file);
    return Error(indexName);
  };
  qx::OpenExisting(st, index.file, indexName, ix::kBlockSize);
  if (st.fatalFlag) return failed();
  if (!qx::DescendToLeaf(st, index, "")) return failed();
  const bool anyKey = qx::ScanToKey(st, index, "") != qx::kValueGreater;
  if (st.fatalFlag) return failed();
  while (anyKey && qx::OnLeaf(index.scan)) {
    if (index.scan.entry.kind == ix::kEntryDocuments && !TakeDocuments(st, index, keys)) {
      return failed();
    }
    if (!qx::NextEntry(st, index)) return failed();
  }
  qx::CloseRecordFile(st, index.file);
  return Ok();
}

}  // namespace qxdb
