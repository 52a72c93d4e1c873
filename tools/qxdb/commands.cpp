#include "qxdb/commands.h"

#include <unistd.h>

#include <iostream>
#include <optional>

#include "qxdb/build/build_command.h"
#include "qxdb/build/database_builder.h"
#include "qxdb/build/streamed_build.h"
#include "qxdb/check/database_check.h"
#include "qxdb/command_help.h"
#include "qxdb/command_line.h"
#include "qxdb/database/free_hand_over.h"
#include "qxdb/dump/database_dump.h"
#include "qxdb/export/ris_export.h"
#include "qxdb/generate/corpus_export.h"
#include "qxdb/generate/corpus_generator.h"

namespace qxdb {
namespace {

std::set<std::string> With(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

int Fail(std::ostream& err, const Status& st, int code) {
  err << "qxdb: " << st.message << '\n';
  return code;
}

// "--help" anywhere among a sub-command's arguments asks for its help.
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

int Help(const std::string& command, std::ostream& out) {
  out << CommandHelp(command);
  return 0;
}

// The documents go to the database and the export as they are made; the
// generator's tables go before the index is made.
Status GenerateInto(const GenerateOptions& g, StreamedBuild* build, CorpusExport* exported) {
  CorpusGenerator generator;
  if (Status st = generator.Start(g); !st.ok) return st;
  SourceDocument d;
  while (generator.NextDocument(d)) {
    if (exported) exported->AddDocument(d);
    if (build) {
      if (Status st = build->AddDocument(d); !st.ok) return st;
    }
  }
  for (const SynonymGroup& group : generator.SynonymGroups()) {
    if (exported) exported->AddSynonymGroup(group);
    if (build) build->AddSynonymGroup(group);
  }
  return Ok();
}

}  // namespace

int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return Help("build", out);
  Arguments a;
  Status st = ParseArguments(args, With(kSettingOptions, kBuildOptions),
                             With(kSettingFlags, kBuildFlags), a);
  if (!st.ok) return Fail(err, st, kBadUsage);
  if (!a.Has("--out") || a.positional.empty()) {
    return Fail(err, Error("build needs SOURCE files and --out DIR"), kBadUsage);
  }
  const bool terminal = &err == &std::cerr && isatty(STDERR_FILENO) != 0;
  return BuildFromSources(a, out, err, terminal);
}

constexpr size_t kMostDocuments = 32763;

namespace {

// The command that makes the corpus, at the top of its export.
std::string GenerateHeading(const GenerateOptions& g) {
  return "qxdb generate --documents " + std::to_string(g.documents) + " --keywords " +
         std::to_string(g.keywords) + " --seed " + std::to_string(g.seed) + " --synonym-groups " +
         std::to_string(g.synonymGroups) + " --keywords-per-document " +
         std::to_string(g.keywordsPerDocument);
}

}  // namespace

int RunGenerate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return Help("generate", out);
  Arguments a;
  const std::set<std::string> own = {"--out",
                                     "--export",
                                     "--documents",
                                     "--keywords",
                                     "--seed",
                                     "--synonym-groups",
                                     "--keywords-per-document"};
  Status st = ParseArguments(args, With(kSettingOptions, own), kSettingFlags, a);
  if (!st.ok) return Fail(err, st, kBadUsage);
  if ((!a.Has("--out") && !a.Has("--export")) || !a.Has("--documents") || !a.Has("--keywords") ||
      !a.positional.empty()) {
    return Fail(err,
                Error("generate needs --documents N --keywords V and --out DIR or --export FILE"),
                kBadUsage);
  }
  if (a.Has("--export") && ExportStem(a.values.at("--export")).empty()) {
    return Fail(err, Error(a.values.at("--export") + ": the export's name must end in .qxt"),
                kBadUsage);
  }
  GenerateOptions g;
  size_t seed = 1;
  for (const auto& [name, field, max] :
       {std::tuple{"--documents", &g.documents, size_t{32767}},
        std::tuple{"--keywords", &g.keywords, size_t{1000000}},
        std::tuple{"--seed", &seed, size_t{4294967295u}},
        std::tuple{"--synonym-groups", &g.synonymGroups, size_t{100000}},
        std::tuple{"--keywords-per-document", &g.keywordsPerDocument, size_t{16}}}) {
    if (st = ParseNumber(a, name, max, *field); !st.ok) return Fail(err, st, kBadUsage);
  }
  g.seed = seed;
  // Document numbers are first record numbers and records 0 to 4 are not
  // documents, so DOC.QX0 holds at most 32763 one-record documents.
  if (g.documents > kMostDocuments) {
    err << "qxdb: DOC.QX0 holds at most " << kMostDocuments << " documents; generating "
        << kMostDocuments << "\n";
    g.documents = kMostDocuments;
  }
  DatabaseInput settings;
  if (st = ApplySettingOptions(a, settings.system, settings.index); !st.ok)
    return Fail(err, st, kBadUsage);
  if (st = CheckGenerateOptions(g); !st.ok) return Fail(err, st, kBadUsage);
  std::optional<StreamedBuild> build;
  if (a.Has("--out")) {
    std::vector<std::string> kept;
    if (a.Has("--export")) {
      const std::string stem = ExportStem(a.values.at("--export"));
      kept = {a.values.at("--export"), stem + ".syn", stem + ".tsv"};
    }
    build.emplace();
    if (st = build->Open(a.values.at("--out"), settings, kept); !st.ok) {
      return Fail(err, st, kFailed);
    }
  }
  std::optional<CorpusExport> exported;
  if (a.Has("--export")) {
    exported.emplace();
    if (st = exported->Open(a.values.at("--export"), GenerateHeading(g)); !st.ok) {
      return Fail(err, st, kFailed);
    }
  }
  if (st = GenerateInto(g, build ? &*build : nullptr, exported ? &*exported : nullptr); !st.ok) {
    return Fail(err, st, kFailed);
  }
  if (exported && !(st = exported->Close()).ok) return Fail(err, st, kFailed);
  if (!build) return 0;
  BuildResult result;
  st = build->Finish(result);
  for (const std::string& w : result.warnings) err << "qxdb: warning: " << w << '\n';
  if (!st.ok && result.index.blocksNeeded != 0) {
    st.message += "; ask for fewer with --keywords, --keywords-per-document or --synonym-groups";
  }
  if (!st.ok) return Fail(err, st, kFailed);
  SummarizeDatabase(result, a.values.at("--out"), out);
  return 0;
}

int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return Help("dump", out);
  Arguments a;
  const std::set<std::string> parts = {"--index", "--documents", "--access", "--history"};
  Status st = ParseArguments(args, {}, parts, a);
  if (!st.ok) return Fail(err, st, kBadUsage);
  if (a.positional.size() != 1 || a.flags.size() > 1) {
    return Fail(err,
                Error("dump needs DIR and at most one of --index, --documents, --access, "
                      "--history"),
                kBadUsage);
  }
  DumpPart part = DumpPart::kAll;
  if (a.flags.count("--index")) part = DumpPart::kIndex;
  if (a.flags.count("--documents")) part = DumpPart::kDocuments;
  if (a.flags.count("--access")) part = DumpPart::kAccess;
  if (a.flags.count("--history")) part = DumpPart::kHistory;
  std::string why;
  if (!DumpDatabase(a.positional[0], part, out, &why)) {
    return Fail(err,
                Error(a.positional[0] + ": no QXSYS.COM with its drive directory" +
                      (why.empty() ? "" : " (" + why + ")")),
                kFailed);
  }
  return 0;
}

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return Help("check", out);
  Arguments a;
  Status st = ParseArguments(args, {}, {}, a);
  if (!st.ok) return Fail(err, st, kBadUsage);
  if (a.positional.size() != 1) return Fail(err, Error("check needs DIR"), kBadUsage);
  CheckSummary summary;
  const CheckReport report = CheckDatabase(a.positional[0], summary);
  for (const std::string& p : report.problems) out << p << '\n';
  if (!report.Sound()) {
    out << a.positional[0] << ": " << report.problems.size() << " violation(s)\n";
    return kFailed;
  }
  out << a.positional[0] << ": sound: " << summary.documents << " documents, "
      << summary.keywordEntries << " keyword entries, " << summary.indexBlocks
      << " index blocks in " << summary.treeLevels << " levels, " << summary.accessEntries
      << " change-register entries\n";
  return 0;
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return Help("export", out);
  Arguments a;
  Status st = ParseArguments(args, {"--out"}, {"--ris"}, a);
  if (!st.ok) return Fail(err, st, kBadUsage);
  if (a.positional.size() != 1 || a.flags.count("--ris") == 0) {
    return Fail(err, Error("export needs DIR and --ris"), kBadUsage);
  }
  const std::string& dir = a.positional[0];
  ExportSummary summary;
  // Without --out the records are the standard output, and the report goes
  // to stderr.
  std::ostream& report = a.Has("--out") ? out : err;
  st = a.Has("--out") ? ExportRisFile(dir, a.values.at("--out"), summary)
                      : ExportRis(dir, out, summary);
  for (const std::string& w : summary.warnings) err << "qxdb: warning: " << w << '\n';
  if (!st.ok) return Fail(err, st, kFailed);
  report << (a.Has("--out") ? a.values.at("--out") : std::string("qxdb")) << ": "
         << summary.documents << " documents from " << dir << " (" << summary.deleted
         << " deleted, " << summary.replaced << " with a replacement text";
  if (summary.skipped != 0) report << ", " << summary.skipped << " skipped";
  report << ")\n";
  return summary.skipped != 0 ? kExportedWithSkips : 0;
}

int RunFreeHandOver(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (AsksForHelp(args)) return Help("free-hand-over", out);
  Arguments a;
  Status st = ParseArguments(args, {}, {}, a);
  if (!st.ok) return Fail(err, st, kBadUsage);
  if (a.positional.size() != 1) return Fail(err, Error("free-hand-over needs DIR"), kBadUsage);
  std::string report;
  if (st = FreeHandOver(a.positional[0], report); !st.ok) return Fail(err, st, kFailed);
  out << report << '\n';
  return 0;
}

int RunQxdb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return kBadUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "build") return RunBuild(rest, out, err);
  if (args[0] == "generate") return RunGenerate(rest, out, err);
  if (args[0] == "dump") return RunDump(rest, out, err);
  if (args[0] == "check") return RunCheck(rest, out, err);
  if (args[0] == "export") return RunExport(rest, out, err);
  if (args[0] == "free-hand-over") return RunFreeHandOver(rest, out, err);
  if (args[0] == "--version" && args.size() == 1) {
    out << "qxdb 1.0\n";
    return 0;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    if (args[0] == "help" && args.size() > 1) return Help(args[1], out);
    out << CommandHelp("") << '\n' << kUsage;
    return 0;
  }
  err << "qxdb: unknown command " << args[0] << '\n' << kUsage;
  return kBadUsage;
}

}  // namespace qxdb
