/*
 * Implements the generate subcommand: it checks the arguments, then makes a synthetic corpus and
 * sends each document to a database build, to an export, or to both. RunGenerate settles all
 * options before it opens an output, so bad usage creates no files. GenerateInto then streams
 * documents and synonym groups into whichever outputs exist. The export is closed before the build
 * is finished, so a failed export ends the command before Finish is called.
 */
#include "qxdb/generate/generate_command.h"

#include <optional>
#include <tuple>

#include "qxdb/build/build_command.h"
#include "qxdb/build/held_work.h"
#include "qxdb/build/setting_options.h"
#include "qxdb/build/streamed_build.h"
#include "qxdb/generate/corpus_export.h"
#include "qxdb/generate/corpus_formats.h"
#include "qxdb/generate/corpus_generator.h"

namespace qxdb {
namespace {

// Document numbers are first record numbers and records 0 to 4 are not
// documents, so DOC.QX0 holds at most 32763 one-record documents.
constexpr size_t kMostDocuments = 32763;

// The documents go to the database and the export as they are made; the
// generator's tables go before the index is made.
Status GenerateInto(const GenerateOptions& g, StreamedBuild* build, CorpusExport* exported) {
  // Either pointer may be null, which leaves that output out. The export's Add calls return no
  // status; its write errors come out of CorpusExport::Close.
  CorpusGenerator generator;
  if (Status st = generator.Start(g); !st.ok) return st;
  SourceDocument d;
  while (generator.NextDocument(d)) {
    if (exported) exported->AddDocument(d);
    if (build) {
      if (Status st = build->AddDocument(d); !st.ok) return st;
    }
  }
  // This has to follow the document loop: the groups are drawn from the same random state as the
  // documents, so asking for them earlier would change both for a given seed.
  for (const SynonymGroup& group : generator.SynonymGroups()) {
    if (exported) exported->AddSynonymGroup(group);
    if (build) build->AddSynonymGroup(group);
  }
  return Ok();
}

// The command that makes the corpus, at the top of its export.
std::string GenerateHeading(const GenerateOptions& g) {
  // Called after the document count has been capped, so the line names the count really generated.
  // It leaves out --out, --export and the setting options. With the defaults of GenerateOptions it
  // ends in "--seed 1 --synonym-groups 0 --keywords-per-document 8".
  return "qxdb generate --documents " + std::to_string(g.documents) + " --keywords " +
         std::to_string(g.keywords) + " --seed " + std::to_string(g.seed) + " --synonym-groups " +
         std::to_string(g.synonymGroups) + " --keywords-per-document " +
         std::to_string(g.keywordsPerDocument);
}

// Returns kBadUsage for arguments that cannot be used and kFailed once the work itself goes wrong.
// An early return after the export was opened leaves no export files, since without Close they go
// with the object.
int RunGenerate(const Arguments& a, std::ostream& out, std::ostream& err) {
  if ((!a.Has("--out") && !a.Has("--export")) || !a.Has("--documents") || !a.Has("--keywords") ||
      !a.positional.empty()) {
    return Fail(err, "generate needs --documents N --keywords V and --out DIR or --export FILE",
                kBadUsage);
  }
  // ExportStem is empty for a name without a known extension. Checking here also means the stem
  // used further down for the .syn and .tsv names is not empty.
  if (a.Has("--export") && ExportStem(a.values.at("--export")).empty()) {
    return Fail(err,
                a.values.at("--export") + ": the export's name must end in " + CorpusExtensions(),
                kBadUsage);
  }
  GenerateOptions g;
  // A size_t of its own because the tuples in the list below must all have one type, with a size_t
  // pointer; the seed in GenerateOptions is a uint64_t, which need not be the same type.
  size_t seed = 1;
  Status st;
  for (const auto& [name, field, max] :
       {std::tuple{"--documents", &g.documents, size_t{32767}},
        std::tuple{"--keywords", &g.keywords, size_t{1000000}},
        std::tuple{"--seed", &seed, size_t{4294967295u}},
        std::tuple{"--synonym-groups", &g.synonymGroups, size_t{100000}},
        std::tuple{"--keywords-per-document", &g.keywordsPerDocument, size_t{16}}}) {
    if (st = ParseNumber(a, name, max, *field); !st.ok) return Fail(err, st.message, kBadUsage);
  }
  g.seed = seed;
  // The limit passed to ParseNumber above is 32767, a little higher than what fits, so 32764 to
  // 32767 are lowered here with a notice instead of being refused. This must come before
  // CheckGenerateOptions, which would reject them.
  if (g.documents > kMostDocuments) {
    err << "qxdb: DOC.QX0 holds at most " << kMostDocuments << " documents; generating "
        << kMostDocuments << "\n";
    g.documents = kMostDocuments;
  }
  // Carries settings only: its documents and synonyms stay empty, because these reach the build
  // one at a time through GenerateInto.
  DatabaseInput settings;
  settings.keys = kGeneratedKeySources;
  settings.textFields = kGeneratedTextFields;
  if (st = ApplySettingOptions(a, settings.system, settings.index); !st.ok) {
    return Fail(err, st.message, kBadUsage);
  }
  // ParseNumber was given upper limits only; the lower limits, such as at least one document and
  // one keyword, are checked here, before an output is opened. Start checks again, but by then
  // files would be open.
  if (st = CheckGenerateOptions(g); !st.ok) return Fail(err, st.message, kBadUsage);
  std::optional<StreamedBuild> build;
  if (a.Has("--out")) {
    std::vector<std::string> kept;
    if (a.Has("--export")) {
      const std::string stem = ExportStem(a.values.at("--export"));
      // For c.qxt the list is c.qxt, c.syn and c.tsv. The table's name is listed for the other
      // formats too, although they write none, and for c.tsv it simply appears twice.
      kept = {a.values.at("--export"), stem + ".syn", stem + ".tsv"};  // the table of a .qxt
    }
    // A generated corpus never replaces what a user did with a database.
    if (const std::vector<std::string> work = HeldWork(a.values.at("--out")); !work.empty()) {
      return Fail(err, HeldWorkMessage(a.values.at("--out"), work) + "; generate elsewhere",
                  kFailed);
    }
    build.emplace();
    if (st = build->Open(a.values.at("--out"), settings, kept); !st.ok) {
      return Fail(err, st.message, kFailed);
    }
  }
  std::optional<CorpusExport> exported;
  if (a.Has("--export")) {
    exported.emplace();
    if (st = exported->Open(a.values.at("--export"), GenerateHeading(g)); !st.ok) {
      return Fail(err, st.message, kFailed);
    }
  }
  // The optionals become plain pointers, null for an output that was not asked for. The generator
  // lives inside this call, so its memory is released before Finish runs.
  if (st = GenerateInto(g, build ? &*build : nullptr, exported ? &*exported : nullptr); !st.ok) {
    return Fail(err, st.message, kFailed);
  }
  if (exported && !(st = exported->Close()).ok) return Fail(err, st.message, kFailed);
  if (!build) return kSucceeded;
  BuildResult result;
  st = build->Finish(result);
  // Warnings are printed before the status is looked at, so they are shown for a failed build as
  // well.
  for (const std::string& w : result.warnings) err << "qxdb: warning: " << w << '\n';
  // A failure that comes with a block count gets advice on the options that make the index
  // smaller; other failures keep their message as it is.
  if (!st.ok && result.index.blocksNeeded != 0) {
    st.message += "; ask for fewer with --keywords, --keywords-per-document or --synonym-groups";
  }
  if (!st.ok) return Fail(err, st.message, kFailed);
  SummarizeDatabase(result, a.values.at("--out"), out);
  return kSucceeded;
}

// RunGenerate looks its options up by these exact names, so a new one needs a row here and a
// higher count. The setting options are joined on for ApplySettingOptions.
constexpr auto kGenerateOptions = JoinOptions(std::array<Option, 7>{{
                                                  {"--out", true},
                                                  {"--export", true},
                                                  {"--documents", true},
                                                  {"--keywords", true},
                                                  {"--seed", true},
                                                  {"--synonym-groups", true},
                                                  {"--keywords-per-document", true},
                                              }},
                                              kSettingOptions);

}  // namespace

// A constexpr object at namespace scope would normally be visible in this file only; the extern
// declaration in generate_command.h, included above, gives it external linkage. Being constexpr
// also lets WellFormed check it at compile time.
constexpr Subcommand kGenerateCommand = {
    .name = "generate",
    .handler = RunGenerate,
    .options = kGenerateOptions,
    .usage =
        "qxdb generate --documents N --keywords V --seed S --out DIR|--export FILE.qxt\n"
        "                     [--synonym-groups G] [--keywords-per-document K] [settings]\n",
    .synopsis = "qxdb generate ... --out DIR",
    .summary = "a synthetic database at the format's limits",
    .help =
        "usage: qxdb generate --documents N --keywords V --seed S --out DIR|--export FILE.qxt\n"
        "                     [--synonym-groups G] [--keywords-per-document K] [settings]\n"
        "\n"
        "Makes a deterministic synthetic database: N one-record documents (at most\n"
        "32763), K keywords each (default 8) drawn from V generated keys with a Zipf\n"
        "distribution, and G synonym groups of two to five members.\n"
        "\n"
        "--export FILE.qxt writes the same corpus as sources (with --out as well, or\n"
        "alone): FILE.qxt and the synonym file FILE.syn, which\n"
        "  qxdb build FILE.qxt --synonyms FILE.syn --keys keywords --layout plain\n"
        "             --out DIR [the same settings]\n"
        "turns into the same database, and FILE.tsv, a line per document: number,\n"
        "title, text and keywords, separated by tabs, for full-text tools.\n"
        "FILE.ris, .bib, .json (CSL-JSON), .nbib (MEDLINE), .ciw (Web of Science),\n"
        ".tsv (its tab-delimited export), .csv (Scopus) or .xml (EndNote XML) write\n"
        "the same references in that format instead, and FILE.syn: each document a\n"
        "journal article of its title, keywords and text line as the journal.\n",
};
static_assert(WellFormed(kGenerateCommand));

}  // namespace qxdb
