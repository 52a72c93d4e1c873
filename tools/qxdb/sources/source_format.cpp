/*
 * Turns parsed references into documents one at a time, handing each on with its reference until
 * the sink returns an error.
 */
#include "qxdb/sources/source_format.h"

namespace qxdb {

Status TakeReferences(const std::vector<Reference>& references, const TextFields& fields,
                      const ReadDocumentSink& take) {
  for (const Reference& r : references) {
    SourceDocument d = DocumentOfReference(r, fields);
    if (Status st = take(d, r); !st.ok) return st;
  }
  return Ok();
}

}  // namespace qxdb
