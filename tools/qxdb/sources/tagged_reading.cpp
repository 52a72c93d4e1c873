#include "qxdb/sources/tagged_reading.h"

namespace qxdb {

TaggedReading::TaggedReading(const std::string& file, bool strict, const ReferenceSink& take,
                             SourceReport& report)
    : file_(file), strict_(strict), take_(take), report_(report), index_(report.files.size()) {
  report_.files.push_back({file, 0, {}});
}

Status TaggedReading::Take(Reference& r) {
  ++report_.files[index_].records;
  return take_(r);
}

Status TaggedReading::Skip(int line, const std::string& what) {
  if (strict_) return SourceError(file_, line, "record " + what);
  report_.Skip(file_, line, what);
  return Ok();
}

Status TaggedReading::Problem(int line, const std::string& error, const std::string& kind,
                              const std::string& warning) {
  if (strict_) return SourceError(file_, line, error);
  report_.warnings.Add(kind, file_ + ":" + std::to_string(line) + ": " + warning);
  return Ok();
}

}  // namespace qxdb
