#include "qxdb/generate/corpus_generator.h"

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

double Uniform(uint64_t& state) { return (SplitMix(state) >> 11) * (1.0 / 9007199254740992.0); }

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
  const size_t twoSyllables = kSyllables * kSyllables;
  if (n < twoSyllables) {
    AppendSyllables(key, n, 2);
  } else {
    AppendSyllables(key, n - twoSyllables, 3);
  }
  if (n % 7 == 3) key += kSuffixes[(n / 7) % 3];
  return key;
}

Status CheckGenerateOptions(const GenerateOptions& o) {
  const size_t maxDocuments = qx::kMaxRecordNumber - qx::docfmt::kFirstDocument + 1;
  if (o.documents < 1 || o.documents > maxDocuments) {
    return Error("documents must be 1 to " + std::to_string(maxDocuments));
  }
  if (o.keywords < 1 || o.keywords > 1000000) return Error("keywords must be 1 to 1000000");
  if (o.keywordsPerDocument < 1 || o.keywordsPerDocument > kMostKeywordsPerDocument) {
    return Error("keywords per document must be 1 to " + std::to_string(kMostKeywordsPerDocument));
  }
  return Ok();
}

Status CorpusGenerator::Start(const GenerateOptions& o) {
  if (Status st = CheckGenerateOptions(o); !st.ok) return st;
  options_ = o;
  rng_ = o.seed;
  next_ = 0;
  const size_t V = o.keywords;
  rankToKey_.resize(V);
  for (size_t i = 0; i < V; ++i) rankToKey_[i] = static_cast<uint32_t>(i);
  for (size_t i = V; i > 1; --i) std::swap(rankToKey_[i - 1], rankToKey_[SplitMix(rng_) % i]);
  cdf_.resize(V);
  double sum = 0;
  for (size_t r = 0; r < V; ++r) cdf_[r] = (sum += 1.0 / static_cast<double>(r + 1));
  step_ = sum / static_cast<double>(V);
  guide_.resize(V + 1);
  for (size_t b = 0; b < V; ++b) {
    guide_[b] = static_cast<uint32_t>(
        std::upper_bound(cdf_.begin(), cdf_.end(), static_cast<double>(b) * step_) - cdf_.begin());
  }
  guide_[V] = static_cast<uint32_t>(V);
  keys_.resize(V);
  for (size_t i = 0; i < V; ++i) keys_[i] = GeneratedKey(i);
  covering_ = std::min(o.keywordsPerDocument, (V + o.documents - 1) / o.documents);
  return Ok();
}

// Each key is the first rank whose cumulative weight exceeds its u, searched
// between the guides of the buckets beside u's: a rounding of u / step_
// cannot move u out of them, so the rank is the one a search of the whole
// table finds. The tables are far larger than the processor's nearer caches,
// so the draws go step by step together, each step asking for what the next
// one reads of every draw before it reads any, so that those reads overlap.
void CorpusGenerator::DrawKeys(size_t count, size_t* keys) {
  const size_t V = cdf_.size();
  double u[kMostKeywordsPerDocument];
  size_t bucket[kMostKeywordsPerDocument];
  for (size_t i = 0; i < count; ++i) {
    u[i] = Uniform(rng_) * cdf_.back();
    bucket[i] = std::min(static_cast<size_t>(u[i] / step_), V - 1);
    __builtin_prefetch(&guide_[bucket[i] > 0 ? bucket[i] - 1 : 0]);
    __builtin_prefetch(&guide_[std::min(bucket[i] + 2, V)]);
  }
  constexpr size_t kPerLine = 64 / sizeof(double);
  uint32_t from[kMostKeywordsPerDocument], to[kMostKeywordsPerDocument];
  for (size_t i = 0; i < count; ++i) {
    const size_t b = bucket[i];
    from[i] = guide_[b > 0 ? b - 1 : 0];
    to[i] = guide_[std::min(b + 2, V)];
    for (size_t at = from[i]; at < to[i]; at += kPerLine) __builtin_prefetch(&cdf_[at]);
    if (to[i] > from[i]) __builtin_prefetch(&cdf_[to[i] - 1]);
  }
  size_t rank[kMostKeywordsPerDocument];
  for (size_t i = 0; i < count; ++i) {
    rank[i] = std::min<size_t>(
        std::upper_bound(cdf_.begin() + from[i], cdf_.begin() + to[i], u[i]) - cdf_.begin(), V - 1);
    __builtin_prefetch(&rankToKey_[rank[i]]);
  }
  for (size_t i = 0; i < count; ++i) {
    keys[i] = rankToKey_[rank[i]];
    __builtin_prefetch(&keys_[keys[i]]);
  }
}

bool CorpusGenerator::NextDocument(SourceDocument& doc) {
  if (next_ >= options_.documents) return false;
  const size_t d = next_++;
  doc = SourceDocument{};
  doc.origin = {"<generated>", static_cast<int>(d + 1)};
  const size_t count = options_.keywordsPerDocument;
  size_t keys[kMostKeywordsPerDocument];
  const size_t covered = std::min(covering_, count);
  for (size_t t = 0; t < covered; ++t) keys[t] = (d * covering_ + t) % keys_.size();
  DrawKeys(count - covered, keys + covered);
  doc.keywords.reserve(count);
  for (size_t t = 0; t < count; ++t) doc.keywords.push_back({keys_[keys[t]], doc.origin});
  doc.title = "Dokument " + std::to_string(d + 1) + " " + doc.keywords[0].text;
  doc.lines.push_back("Reihe " + std::to_string(d % 97 + 1) + ", Band " +
                      std::to_string(d / 97 + 1));
  return true;
}

std::vector<SynonymGroup> CorpusGenerator::SynonymGroups() {
  const size_t V = keys_.size();
  std::vector<bool> grouped(V, false);
  std::vector<SynonymGroup> groups;
  for (size_t g = 0; g < options_.synonymGroups; ++g) {
    SynonymGroup group;
    group.origin = {"<generated>", static_cast<int>(g + 1)};
    const size_t size = 2 + SplitMix(rng_) % 4;
    for (size_t tries = 0; group.names.size() < size && tries < 64; ++tries) {
      const size_t key = SplitMix(rng_) % V;
      if (grouped[key]) continue;
      grouped[key] = true;
      group.names.push_back(keys_[key]);
    }
    if (g % 5 == 4) group.names.push_back(LonelyName(g));
    if (group.names.size() >= 2) groups.push_back(std::move(group));
  }
  return groups;
}

Status GenerateCorpus(const GenerateOptions& o, DatabaseInput& input) {
  CorpusGenerator generator;
  if (Status st = generator.Start(o); !st.ok) return st;
  input.documents.clear();
  input.documents.reserve(o.documents);
  SourceDocument d;
  while (generator.NextDocument(d)) input.documents.push_back(std::move(d));
  input.synonyms = generator.SynonymGroups();
  input.keys = kGeneratedKeySources;
  input.textFields = kGeneratedTextFields;
  return Ok();
}

}  // namespace qxdb
