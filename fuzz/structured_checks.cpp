#include "structured_checks.h"

#include <vector>

#include "reference_checks.h"

namespace qxfuzz {
namespace {

struct Reading {
  qxdb::Status status;
  std::vector<qxdb::Reference> references;
  qxdb::SourceReport report;
};

Reading ReadWith(StructuredReader reader, const std::string& text, const std::string& file,
                 bool strict) {
  Reading r;
  r.status = reader(
      text, file, strict,
      [&](qxdb::Reference& ref) {
        r.references.push_back(ref);
        return qxdb::Ok();
      },
      r.report);
  return r;
}

}  // namespace

bool StructuredReadingSound(StructuredReader reader, const std::string& text,
                            const std::string& file) {
  const size_t lines = LinesOf(text);
  const Reading lenient = ReadWith(reader, text, file, false);
  // Decoding and collapsing only shorten a field; a number's digits may
  // take a few more bytes than the number was written with.
  if (!ReferencesSound(lenient.references, text, text.size() + 32)) return false;
  if (lenient.report.files.size() != 1 ||
      lenient.report.files[0].records != lenient.references.size()) {
    return Broken("the file's count is not the references handed on");
  }
  if (!lenient.status.ok && !NamesALine(lenient.status, file, lines)) return false;
  const Reading strict = ReadWith(reader, text, file, true);
  if (!lenient.status.ok) {
    if (strict.status.ok) return Broken("a strict reading of a refused file that passed");
    return NamesALine(strict.status, file, lines);
  }
  // A file that is not of the format says so in its report and ends the
  // lenient reading; a strict one refuses it.
  if (!lenient.report.files[0].shape.empty()) {
    if (strict.status.ok) return Broken("a strict reading of a file not of the format that passed");
    return NamesALine(strict.status, file, lines);
  }
  if (lenient.report.skipped == 0) {
    if (!strict.status.ok)
      return Broken("a strict refusal of what read cleanly: " + strict.status.message);
    return SameReferences(lenient.references, strict.references);
  }
  if (strict.status.ok) return Broken("a strict reading that let a skipped record pass");
  return NamesALine(strict.status, file, lines);
}

}  // namespace qxfuzz
