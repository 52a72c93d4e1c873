// The DocumentHeader, record 1 of DOC.QX0, kept in memory for the run and
// written back whole at its end.
#pragma once

#include <array>
#include <cstdint>

#include "documents/document_format.h"
#include "storage/byte_order.h"

namespace qx {

struct DocumentHeader {
  std::array<uint8_t, docfmt::kTextRecordSize> bytes{};
  bool operator==(const DocumentHeader&) const = default;
};

// 0: the keyword index has not been built.
inline uint16_t GetIndexState(const DocumentHeader& h) {
  return GetLE16(&h.bytes[docfmt::kIndexState]);
}
inline void SetIndexState(DocumentHeader& h, uint16_t state) {
  PutLE16(&h.bytes[docfmt::kIndexState], state);
}

inline uint8_t GetRevisionState(const DocumentHeader& h) { return h.bytes[docfmt::kRevisionState]; }
inline void SetRevisionState(DocumentHeader& h, uint8_t state) {
  h.bytes[docfmt::kRevisionState] = state;
}

// Whether the last revision of the database ended normally (0 or 4).
inline bool RevisionEndedNormally(const DocumentHeader& h) {
  const uint8_t state = GetRevisionState(h);
  return state == docfmt::kRevisionEndedNormally || state == docfmt::kRevisionEndedNormallyToo;
}

}  // namespace qx
