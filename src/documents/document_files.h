// The document files of the data drive and the two header records the run
// keeps in memory.
#pragma once

#include <array>
#include <cstdint>

#include "storage/record_file.h"

namespace qx {

struct DocumentFiles {
  RecordFile doc;                             // DOC.QX0, 256-byte records
  RecordFile access;                          // ACCESS.QX0, 512
  RecordFile term;                            // TERM.QX0, 256
  RecordFile dummy1;                          // DUMMY1.QX0, 256
  std::array<uint8_t, 256> documentHeader{};  // record 1 of DOC.QX0
  std::array<uint8_t, 512> accessHeader{};    // record 0 of ACCESS.QX0
  std::array<uint8_t, 512> entryBuffer{};     // the ACCESS.QX0 record last read
  // Which header records were read, so that a run whose start-up stopped
  // early never writes back what it never read.
  bool documentHeaderRead = false;
  bool accessHeaderRead = false;
};

}  // namespace qx
