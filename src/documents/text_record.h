// Field access to a TextRecord, the 256-byte record of DOC.QX0, TERM.QX0 and
// DUMMY1.QX0 that carries 247 bytes of a document's text and the link to the
// text's next record.
#pragma once

#include <array>
#include <cstdint>

#include "documents/document_format.h"
#include "storage/byte_order.h"

namespace qx {

using TextRecordImage = std::array<uint8_t, docfmt::kTextRecordSize>;

inline uint16_t GetChunk(const uint8_t* r) { return GetLE16(r + docfmt::kChunk); }
inline void SetChunk(uint8_t* r, uint16_t chunk) { PutLE16(r + docfmt::kChunk, chunk); }

// The next record of the chain; a value that is not positive as a signed
// 16-bit number ends the chain.
inline int16_t GetNext(const uint8_t* r) {
  return static_cast<int16_t>(GetLE16(r + docfmt::kNext));
}
inline void SetNext(uint8_t* r, uint16_t next) { PutLE16(r + docfmt::kNext, next); }

inline uint16_t GetTextLength(const uint8_t* r) { return GetLE16(r + docfmt::kLength); }
inline void SetTextLength(uint8_t* r, uint16_t length) { PutLE16(r + docfmt::kLength, length); }

inline uint16_t GetTextDocument(const uint8_t* r) { return GetLE16(r + docfmt::kDocumentNumber); }
inline void SetTextDocument(uint8_t* r, uint16_t document) {
  PutLE16(r + docfmt::kDocumentNumber, document);
}

inline uint8_t* TextBytes(uint8_t* r) { return r + docfmt::kText; }
inline const uint8_t* TextBytes(const uint8_t* r) { return r + docfmt::kText; }

}  // namespace qx
