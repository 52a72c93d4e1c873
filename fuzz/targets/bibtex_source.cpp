#include "qxdb/sources/bibtex_source.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "reference_checks.h"

namespace qxfuzz {
namespace {

const std::string kFile = "fuzz.bib";

bool ReadSoundly(const std::string& text) {
  std::vector<qxdb::Reference> lenient;
  qxdb::SourceReport report;
  const qxdb::Status read = qxdb::ReadBibtexSource(text, kFile, false, lenient, report);
  if (!read.ok) return Broken("the lenient reading refused: " + read.message);
  // A value is text of the file, or of @string names, converted from LaTeX
  // (which at most triples it); a value larger than the file is refused
  // unless it stays below 64 KiB.
  const size_t longest = 3 * std::max<size_t>(text.size(), size_t{1} << 16);
  if (!ReferencesSound(lenient, text, longest)) return false;
  // Each entry and each skipped one began at an "@".
  const size_t ats = static_cast<size_t>(std::count(text.begin(), text.end(), '@'));
  if (lenient.size() + report.skipped > ats || report.files.size() != 1 ||
      report.files[0].records != lenient.size()) {
    return Broken(std::to_string(ats) + " @ gave " + std::to_string(lenient.size()) +
                  " references and " + std::to_string(report.skipped) + " skipped");
  }
  std::vector<qxdb::Reference> strict;
  qxdb::SourceReport strictReport;
  const qxdb::Status st = qxdb::ReadBibtexSource(text, kFile, true, strict, strictReport);
  if (!st.ok) return NamesALine(st, kFile, LinesOf(text));
  if (strictReport.skipped != 0 || report.skipped != 0) {
    return Broken("a strict reading that skipped an entry or let a skipped one pass");
  }
  return SameReferences(lenient, strict);
}

}  // namespace

// The input as a BibTeX file. Read leniently, it gives references with a
// title each and skips the rest with a reason; read strictly, it is refused
// at one of its lines or gives the same references.
int FuzzBibtexSource(const uint8_t* data, size_t size) {
  return ReadSoundly(std::string(reinterpret_cast<const char*>(data), size)) ? 0 : 1;
}

}  // namespace qxfuzz
