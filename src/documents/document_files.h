// The document files of the data drive and the two header records the run
// keeps in memory.
#pragma once

#include "documents/access_register.h"
#include "documents/document_header.h"
#include "storage/record_file.h"

namespace qx {

inline constexpr const char* kDocumentFileName = "DOC.QX0";
inline constexpr const char* kAccessFileName = "ACCESS.QX0";
inline constexpr const char* kTermFileName = "TERM.QX0";
inline constexpr const char* kDummyFileName = "DUMMY1.QX0";

struct DocumentFiles {
  RecordFile doc;                   // DOC.QX0, 256-byte records
  RecordFile access;                // ACCESS.QX0, 512
  RecordFile term;                  // TERM.QX0, 256
  RecordFile dummy1;                // DUMMY1.QX0, 256
  DocumentHeader documentHeader;    // record 1 of DOC.QX0
  AccessHeader accessHeader;        // record 0 of ACCESS.QX0
  AccessRecordImage entryBuffer{};  // the ACCESS.QX0 record last read
  // Which header records were read, so that a run whose start-up stopped
  // early never writes back what it never read.
  bool documentHeaderRead = false;
  bool accessHeaderRead = false;
};

}  // namespace qx
