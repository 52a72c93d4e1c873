// A deterministic synthetic corpus for benchmarks and tests at the format's
// limits: one-record documents whose keywords are drawn from `keywords`
// generated keys with a Zipf distribution (rank r has weight 1/r), plus
// synonym groups of two to five members, every fifth with a name that carries
// no documents. When there are enough documents every key is used at least
// once. The same options always give the same bytes.
#pragma once

#include <cstdint>

#include "qxdb/database_input.h"
#include "qxdb/status.h"

namespace qxdb {

struct GenerateOptions {
  size_t documents = 1000;  // 1 to 32763
  size_t keywords = 1000;   // distinct keys, 1 to 1000000
  uint64_t seed = 1;
  size_t synonymGroups = 0;
  size_t keywordsPerDocument = 8;  // 1 to 16
};

Status GenerateCorpus(const GenerateOptions& options, DatabaseInput& input);

// The generated key of number n (upper-case letters, 4 to 14 characters,
// different for different n).
std::string GeneratedKey(size_t n);

}  // namespace qxdb
