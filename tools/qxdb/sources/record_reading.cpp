#include "qxdb/sources/record_reading.h"

#include "qxdb/sources/html_entities.h"
#include "qxdb/sources/stand_in_title.h"

namespace qxdb {

RecordReading::RecordReading(const std::string& file, bool strict, const ReferenceSink& take,
                             SourceReport& report, bool decodeFields)
    : file_(file),
      strict_(strict),
      take_(take),
      report_(report),
      index_(report.files.size()),
      decodeFields_(decodeFields) {
  // index_ took the list's size before this push, so it names this entry and still does when the
  // report gains further files.
  report_.files.push_back({file, 0, {}});
}

Status RecordReading::Take(Reference& r) {
  if (decodeFields_) DecodeReferenceEntities(r);
  if (r.title.text.empty() && !GiveStandInTitle(r)) return Skip(r.origin.line, kNothingUsable);
  ++report_.files[index_].records;
  return take_(r);
}

Status RecordReading::Skip(int line, const std::string& what) {
  if (strict_) return SourceError(file_, line, "record " + what);
  report_.Skip(file_, line, what);
  return Ok();
}

Status RecordReading::Problem(int line, const std::string& error, const std::string& kind,
                              const std::string& warning) {
  if (strict_) return SourceError(file_, line, error);
  report_.warnings.Add(kind, file_ + ":" + std::to_string(line) + ": " + warning);
  return Ok();
}

}  // namespace qxdb
