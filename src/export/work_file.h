// The work file of a hand-over: the text of the document exactly as stored,
// in 128-byte records whose last one is filled up with 0x1A. The program the
// document is handed to edits it, and the next start stores it back.
#pragma once

#include <string>

#include "documents/document_files.h"
#include "documents/text_chain.h"
#include "storage/storage.h"

namespace qx {

// The name the work file is written under until it is complete.
std::string WorkFileTempName(const std::string& workFileName);

// Writes the text whose first record is in the chain, following the chain in
// its file. The file is written under WorkFileTempName and renamed into place
// after its last record, so that the next start finds the whole new text or
// no work file at all, never half a text or the one of an earlier hand-over.
// Every failure is reported under the work file's own name: a failed create
// or rename as the failed create (255); the temporary file is then removed.
void WriteWorkFile(Storage& st, DocumentFiles& d, TextChain& chain,
                   const std::string& workFileName);

}  // namespace qx
