/*
 * Puts a tagged reader through three readings of one text, each with its own report. The lenient
 * one comes first, since its references and skip count are what the strict reading and the
 * refusing taker are measured against.
 */
#include "targets/tagged_checks.h"

#include <vector>

#include "qxdb/text/text_lines.h"
#include "reference_checks.h"

namespace qxfuzz {

bool TaggedReadSoundly(TaggedReader reader, TaggedLineOf lineOf, const std::string& text,
                       const std::string& file) {
  std::vector<qxdb::Reference> lenient;
  qxdb::SourceReport report;
  // The sink keeps a reference to the vector it fills, so that vector must outlive the reading.
  const auto collect = [](std::vector<qxdb::Reference>& into) {
    return [&into](qxdb::Reference& r) {
      into.push_back(r);
      return qxdb::Ok();
    };
  };
  const qxdb::Status read = reader(text, file, false, collect(lenient), report);
  if (!read.ok) return Broken("the lenient reading refused: " + read.message);
  // A field is the file's own text, with a blank for each line it continues.
  if (!ReferencesSound(lenient, text, text.size() + LinesOf(text))) return false;
  if (report.files.size() != 1 || report.files[0].records != lenient.size()) {
    return Broken("the report counts " + std::to_string(report.files.at(0).records) +
                  " records of " + std::to_string(lenient.size()) + " references");
  }
  const std::vector<std::string> lines = qxdb::SplitLines(text);
  for (const qxdb::Reference& r : lenient) {
    const size_t at = static_cast<size_t>(r.origin.line);
    // Origin lines count from 1. The range is tested before the lookup, and a negative line turns
    // into a huge number that fails it too.
    if (at < 1 || at > lines.size() || lineOf(lines[at - 1]).kind != qxdb::TaggedLineKind::kField) {
      return Broken("a reference of line " + std::to_string(at) + ", which is no field");
    }
  }

  std::vector<qxdb::Reference> strict;
  qxdb::SourceReport strictReport;
  const qxdb::Status st = reader(text, file, true, collect(strict), strictReport);
  if (!st.ok) {
    if (!NamesALine(st, file, LinesOf(text))) return false;
  } else {
    // A strict success also means that the lenient reading had nothing to skip.
    if (strictReport.skipped != 0 || report.skipped != 0) {
      return Broken("a strict reading that skipped a record or let a skipped one pass");
    }
    if (!SameReferences(lenient, strict)) return false;
  }

  size_t taken = 0;
  qxdb::SourceReport stopped;
  const qxdb::Status refused = reader(
      text, file, false,
      [&](qxdb::Reference&) {
        ++taken;
        return qxdb::Error("refused");
      },
      stopped);
  // With no references the taker is never called, so zero is right and the status is left open.
  // Otherwise exactly one call is allowed, and the taker's own message must come back unchanged.
  if (taken != (lenient.empty() ? 0u : 1u) || (taken == 1 && refused.message != "refused")) {
    return Broken("a refused reference did not stop the reading (" + std::to_string(taken) +
                  " taken)");
  }
  return true;
}

}  // namespace qxfuzz
