// The keyword entry, which an index block of INV.QX0 and a step-list record
// of BOOL.QX0 lay out alike: a key length byte, the key, then the fields below
// at offsets from the byte after the key. All its words are big-endian.
#pragma once

#include <cstddef>

namespace qx::entryfmt {

inline constexpr size_t kEntryKindAfterKey = 0;
inline constexpr size_t kDocumentCountAfterKey = 1;
inline constexpr size_t kContinuationAfterKey = 3;
inline constexpr size_t kListLengthAfterKey = 5;
inline constexpr size_t kEntryDataAfterKey = 7;

}  // namespace qx::entryfmt
