/*
 * Fills a DatabaseInput with made-up documents and synonym groups drawn from one seeded random
 * stream. GenerateCorpus checks the options, builds the key list and a shuffled popularity order,
 * then gives each document some keys in turn and the rest by weighted chance. The synonym groups
 * are drawn last from the same stream, so their number does not change the documents. The order of
 * the draws is part of the result: moving one changes the output for a given seed.
 */
#include "qxdb/corpus_generator.h"

#include <algorithm>
#include <cmath>

#include "documents/document_format.h"

namespace qxdb {
namespace {

constexpr char kConsonants[] = "BCDFGHJKLMNPRSTVWXYZQ";  // 21
constexpr char kVowels[] = "AEIOU";                      // 5
constexpr size_t kSyllables = 21 * 5;
constexpr const char* kSuffixes[] = {"SCHAFT", "STRASSE", "SCHULE"};

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The upper 53 bits times 2^-53, which a double holds exactly, so the result is at least 0 and
// below 1.
double Uniform(uint64_t& state) { return (SplitMix(state) >> 11) * (1.0 / 9007199254740992.0); }

// Writes n in base 105, lowest digit first, so different n below 105^count give different text.
void AppendSyllables(std::string& key, size_t n, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const size_t s = n % kSyllables;
    n /= kSyllables;
    key += kConsonants[s / 5];
    key += kVowels[s % 5];
  }
}

// Names of synonyms without documents: they begin with "SC", which no
// generated key does.
std::string LonelyName(size_t g) {
  std::string name = "SC";
  AppendSyllables(name, g, 3);
  return name;
}

}  // namespace

std::string GeneratedKey(size_t n) {
  // Two syllables for the first 105^2 numbers, three for the rest; every
  // seventh key also gets a suffix, whose "SC"/"ST" no syllable sequence has.
  std::string key;
  // Number 3 gives "BOBA" and, as 3 % 7 is 3, the suffix "SCHAFT". The 105^3 three-syllable keys
  // reach well past the 1000000 keywords allowed.
  const size_t twoSyllables = kSyllables * kSyllables;
  if (n < twoSyllables) {
    AppendSyllables(key, n, 2);
  } else {
    AppendSyllables(key, n - twoSyllables, 3);
  }
  if (n % 7 == 3) key += kSuffixes[(n / 7) % 3];
  return key;
}

Status GenerateCorpus(const GenerateOptions& o, DatabaseInput& input) {
  const size_t maxDocuments = qx::kMaxRecordNumber - qx::docfmt::kFirstDocument + 1;
  if (o.documents < 1 || o.documents > maxDocuments) {
    return Error("documents must be 1 to " + std::to_string(maxDocuments));
  }
  if (o.keywords < 1 || o.keywords > 1000000) return Error("keywords must be 1 to 1000000");
  if (o.keywordsPerDocument < 1 || o.keywordsPerDocument > 16) {
    return Error("keywords per document must be 1 to 16");
  }
  uint64_t rng = o.seed;
  const size_t V = o.keywords;
  // Rank r (0-based) of the Zipf distribution is key rankToKey[r].
  std::vector<uint32_t> rankToKey(V);
  for (size_t i = 0; i < V; ++i) rankToKey[i] = static_cast<uint32_t>(i);
  for (size_t i = V; i > 1; --i) std::swap(rankToKey[i - 1], rankToKey[SplitMix(rng) % i]);
  std::vector<double> cdf(V);
  double sum = 0;
  // The sums are not scaled to 1; the draw is scaled by sum instead. With three keys they are 1,
  // 1.5 and 1.83, and a draw of 1.2 falls to rank 1.
  for (size_t r = 0; r < V; ++r) cdf[r] = (sum += 1.0 / static_cast<double>(r + 1));
  std::vector<std::string> keys(V);
  for (size_t i = 0; i < V; ++i) keys[i] = GeneratedKey(i);

  // Keys handed out in turn per document, rounded up: 1000 keys over 300 documents make 4, so
  // document 249 takes the last ones and 250 starts again at key 0.
  const size_t covering = std::min(o.keywordsPerDocument, (V + o.documents - 1) / o.documents);
  input.documents.clear();
  input.documents.reserve(o.documents);
  for (size_t d = 0; d < o.documents; ++d) {
    SourceDocument doc;
    doc.origin = {"<generated>", static_cast<int>(d + 1)};
    for (size_t t = 0; t < o.keywordsPerDocument; ++t) {
      size_t key;
      if (t < covering) {
        key = (d * covering + t) % V;
      } else {
        const double u = Uniform(rng) * sum;
        // The limit V - 1 catches a product that rounds up to sum itself.
        const size_t rank =
            std::min<size_t>(std::upper_bound(cdf.begin(), cdf.end(), u) - cdf.begin(), V - 1);
        key = rankToKey[rank];
      }
      doc.keywords.push_back({keys[key], doc.origin});
    }
    doc.title = "Dokument " + std::to_string(d + 1) + " " + doc.keywords[0].text;
    doc.lines.push_back("Reihe " + std::to_string(d % 97 + 1) + ", Band " +
                        std::to_string(d / 97 + 1));
    input.documents.push_back(std::move(doc));
  }

  std::vector<bool> grouped(V, false);
  input.synonyms.clear();
  for (size_t g = 0; g < o.synonymGroups; ++g) {
    SynonymGroup group;
    group.origin = {"<generated>", static_cast<int>(g + 1)};
    const size_t size = 2 + SplitMix(rng) % 4;
    // The limit on tries ends the loop when few ungrouped keys are left.
    for (size_t tries = 0; group.names.size() < size && tries < 64; ++tries) {
      const size_t key = SplitMix(rng) % V;
      if (grouped[key]) continue;
      grouped[key] = true;
      group.names.push_back(keys[key]);
    }
    if (g % 5 == 4) group.names.push_back(LonelyName(g));
    if (group.names.size() >= 2) input.synonyms.push_back(std::move(group));
  }
  return Ok();
}

}  // namespace qxdb
