// The two header records the run keeps in memory: the DocumentHeader (record
// 1 of DOC.QX0) and the AccessHeader (record 0 of ACCESS.QX0). Each is taken
// into memory only from a read that succeeded, so that writing it back never
// puts a half-read record into the file.
#pragma once

#include "run/run.h"

namespace qx {

inline constexpr const char* kDocumentFileName = "DOC.QX0";
inline constexpr const char* kAccessFileName = "ACCESS.QX0";
inline constexpr const char* kTermFileName = "TERM.QX0";
inline constexpr const char* kDummyFileName = "DUMMY1.QX0";

// Each returns false after a reported failure (fatal).
bool ReadDocumentHeader(Run& run);
bool WriteDocumentHeader(Run& run);
bool ReadAccessHeader(Run& run);
bool WriteAccessHeader(Run& run);

}  // namespace qx
