/*
 * Follows a text record by record through the one buffer in the chain, with the start and each
 * step passing their number to the same check before the read. StartTextChain must come first, as
 * it picks the file for the later steps and forgets the previous walk.
 */
#include "documents/text_chain.h"

#include "storage/file_checks.h"

namespace qx {
namespace {

bool ReadChainRecord(Storage& st, DocumentFiles& d, int32_t record, TextChain& chain) {
  RecordFile& file = ChainFile(d, chain);
  // The range tests stand first because test() throws for a position outside the bitset. A chain
  // 5, 9, 5 stops here at the second 5.
  if (record < 1 || record > kMaxRecordNumber || chain.visited.test(record)) {
    ReportCorruptFile(st, file.name);
    return false;
  }
  chain.visited.set(record);
  chain.walked.push_back(static_cast<uint16_t>(record));
  chain.recordNumber = static_cast<uint16_t>(record);
  ReadRecord(st, file, record, chain.record.data());
  return CheckIo(st, file.name);
}

}  // namespace

RecordFile& ChainFile(DocumentFiles& d, const TextChain& chain) {
  return chain.fromDocFile ? d.doc : d.term;
}

bool StartTextChain(Storage& st, DocumentFiles& d, bool fromDocFile, int32_t record,
                    TextChain& chain) {
  chain.fromDocFile = fromDocFile;
  // Only the records of the last walk are cleared: most texts have one.
  for (const uint16_t r : chain.walked) chain.visited.reset(r);
  chain.walked.clear();
  return ReadChainRecord(st, d, record, chain);
}

bool NextTextRecord(Storage& st, DocumentFiles& d, TextChain& chain) {
  if (!HasNextTextRecord(chain)) return false;
  return ReadChainRecord(st, d, GetNext(chain.record.data()), chain);
}

}  // namespace qx
