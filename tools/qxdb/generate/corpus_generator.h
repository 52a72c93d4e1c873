// A deterministic synthetic corpus for benchmarks and tests at the format's
// limits: one-record documents whose keywords are drawn from `keywords`
// generated keys with a Zipf distribution (rank r has weight 1/r), plus
// synonym groups of two to five members, every fifth with a name that carries
// no documents. When there are enough documents every key is used at least
// once. The same options always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"

namespace qxdb {

inline constexpr size_t kMostKeywordsPerDocument = 16;

struct GenerateOptions {
  size_t documents = 1000;  // 1 to 32763
  size_t keywords = 1000;   // distinct keys, 1 to 1000000
  uint64_t seed = 1;
  size_t synonymGroups = 0;
  size_t keywordsPerDocument = 8;  // 1 to 16
};

// An error when the options ask for what cannot be generated.
Status CheckGenerateOptions(const GenerateOptions& options);

// The corpus a document at a time, for builds that hold no more than the
// document at hand:
//
//   CorpusGenerator generator;
//   if (Status st = generator.Start(options); !st.ok) ...;
//   SourceDocument d;
//   while (generator.NextDocument(d)) ...;
//   for (const SynonymGroup& g : generator.SynonymGroups()) ...;  // after the documents
class CorpusGenerator {
 public:
  Status Start(const GenerateOptions& options);
  // False after the last document.
  bool NextDocument(SourceDocument& d);
  std::vector<SynonymGroup> SynonymGroups();

 private:
  // The keys of the next count draws.
  void DrawKeys(size_t count, size_t* keys);

  GenerateOptions options_;
  uint64_t rng_ = 0;
  std::vector<uint32_t> rankToKey_;  // rank r (0-based) of the Zipf distribution
  std::vector<double> cdf_;          // cumulative weight up to and including each rank
  std::vector<uint32_t> guide_;      // bucket b: the first rank whose weight exceeds b * step_
  double step_ = 0;
  std::vector<std::string> keys_;
  size_t covering_ = 0;  // keywords of each document that go through the keys in turn
  size_t next_ = 0;      // documents made so far
};

// A generated document is keyed by its keywords alone, as a build of its
// export with --keys keywords keys it; DOC.QX0's header says so.
inline constexpr KeySources kGeneratedKeySources{true, false, false};
// Its text is a title and a line, as a build of its export with --layout
// plain writes it; the header records that too.
inline const uint16_t kGeneratedTextFields =
    TextFieldsMask(TextFields{.layout = TextLayout::kPlain});

// All of it at once, with kGeneratedKeySources.
Status GenerateCorpus(const GenerateOptions& options, DatabaseInput& input);

// The generated key of number n (upper-case letters, 4 to 14 characters,
// different for different n).
std::string GeneratedKey(size_t n);

}  // namespace qxdb
