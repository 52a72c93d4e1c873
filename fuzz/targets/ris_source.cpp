#include "qxdb/sources/ris_source.h"

#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "qxdb/text/text_lines.h"
#include "reference_checks.h"

namespace qxfuzz {
namespace {

const std::string kFile = "fuzz.ris";

// "TY  - ...": the line that opens a record, with one to three blanks before
// the dash and a blank or nothing behind it.
bool OpensRecord(const std::string& line) {
  if (line.compare(0, 2, "TY") != 0) return false;
  size_t at = 2;
  while (at < line.size() && line[at] == ' ') ++at;
  const size_t blanks = at - 2;
  return blanks >= 1 && blanks <= 3 && at < line.size() && line[at] == '-' &&
         (at + 1 == line.size() || line[at + 1] == ' ');
}

bool ReadSoundly(const std::string& text) {
  std::vector<qxdb::Reference> lenient;
  qxdb::SourceReport report;
  const qxdb::Status read = qxdb::ReadRisSource(text, kFile, false, lenient, report);
  if (!read.ok) return Broken("the lenient reading refused: " + read.message);
  // A field is the file's own text, with a blank for each line it continues.
  if (!ReferencesSound(lenient, text, text.size() + LinesOf(text))) return false;
  size_t records = 0;
  for (const std::string& line : qxdb::SplitLines(text)) records += OpensRecord(line) ? 1 : 0;
  if (lenient.size() + report.skipped != records || report.files.size() != 1 ||
      report.files[0].records != lenient.size()) {
    return Broken(std::to_string(records) + " records gave " + std::to_string(lenient.size()) +
                  " references and " + std::to_string(report.skipped) + " skipped");
  }
  std::vector<qxdb::Reference> strict;
  qxdb::SourceReport strictReport;
  const qxdb::Status st = qxdb::ReadRisSource(text, kFile, true, strict, strictReport);
  if (!st.ok) return NamesALine(st, kFile, LinesOf(text));
  if (strictReport.skipped != 0 || report.skipped != 0) {
    return Broken("a strict reading that skipped a record or let a skipped one pass");
  }
  return SameReferences(lenient, strict);
}

}  // namespace

// The input as a RIS file (any bytes: the reader must not rely on the
// decoding before it). Read leniently, every record that a TY line opens is
// a reference or skipped with its reason; read strictly, the file is refused
// at one of its lines or gives the same references.
int FuzzRisSource(const uint8_t* data, size_t size) {
  return ReadSoundly(std::string(reinterpret_cast<const char*>(data), size)) ? 0 : 1;
}

}  // namespace qxfuzz
