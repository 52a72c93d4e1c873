/*
 * Groups warnings by kind, storing the first few texts and only counting the rest, so that the
 * stored texts of a kind stay few.
 */
#include "qxdb/sources/warning_log.h"

namespace qxdb {

void WarningLog::Add(const std::string& kind, std::string text) {
  Kind* k = nullptr;
  for (Kind& each : kinds_) {
    if (each.name == kind) k = &each;
  }
  if (k == nullptr) {
    kinds_.push_back({kind, {}, 0});
    // Taken after push_back, which may move the elements.
    k = &kinds_.back();
  }
  ++k->count;
  if (k->shown.size() < kWarningsShownPerKind) k->shown.push_back(std::move(text));
}

size_t WarningLog::Count(const std::string& kind) const {
  for (const Kind& k : kinds_) {
    if (k.name == kind) return k.count;
  }
  return 0;
}

void WarningLog::Print(std::ostream& err) const {
  for (const Kind& k : kinds_) {
    for (const std::string& text : k.shown) err << "qxdb: warning: " << text << '\n';
    // With 7 warnings of a kind, 5 were printed above and this line says 2 more.
    if (k.count > k.shown.size()) {
      err << "qxdb: warning: " << k.count - k.shown.size() << " more " << k.name << '\n';
    }
  }
}

}  // namespace qxdb
