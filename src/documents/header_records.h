// Reading and writing the two header records the run keeps in memory: the
// DocumentHeader (record 1 of DOC.QX0) and the AccessHeader (record 0 of
// ACCESS.QX0). Each is taken into memory only from a read that succeeded, so
// that writing it back never puts a half-read record into the file.
#pragma once

#include "documents/document_files.h"
#include "storage/storage.h"

namespace qx {

// Each returns false after a reported failure (fatal).
bool ReadDocumentHeader(Storage& st, DocumentFiles& d);
bool WriteDocumentHeader(Storage& st, DocumentFiles& d);
bool ReadAccessHeader(Storage& st, DocumentFiles& d);
bool WriteAccessHeader(Storage& st, DocumentFiles& d);

}  // namespace qx
