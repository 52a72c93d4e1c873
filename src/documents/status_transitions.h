// The status letters of the change register and the changes this program
// makes to them. It never makes an "A" of its own: a returned text keeps a
// document added ("A") or brings back one marked for deletion ("I").
#pragma once

#include <cstdint>

namespace qx {

inline constexpr uint8_t kStatusAdded = 'A';
inline constexpr uint8_t kStatusChanged = 'C';
inline constexpr uint8_t kStatusDeleted = 'D';
inline constexpr uint8_t kStatusAddedThenDeleted = 'I';
// A new entry has no status yet.
inline constexpr uint8_t kStatusNone = 0;

struct StatusTransition {
  uint8_t old;
  uint8_t afterDeletion;
  uint8_t afterReturn;
};

// The row for "C", "D", any other letter and a new entry.
inline constexpr StatusTransition kOtherStatus{kStatusNone, kStatusDeleted, kStatusChanged};
inline constexpr StatusTransition kStatusTransitions[] = {
    {kStatusAdded, kStatusAddedThenDeleted, kStatusAdded},
    {kStatusAddedThenDeleted, kStatusDeleted, kStatusAdded},
};

constexpr const StatusTransition& TransitionOf(uint8_t status) {
  for (const StatusTransition& t : kStatusTransitions) {
    if (t.old == status) return t;
  }
  return kOtherStatus;
}

constexpr uint8_t StatusAfterDeletion(uint8_t status) { return TransitionOf(status).afterDeletion; }
constexpr uint8_t StatusAfterReturn(uint8_t status) { return TransitionOf(status).afterReturn; }

}  // namespace qx
