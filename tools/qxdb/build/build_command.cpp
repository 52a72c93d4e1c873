#include "qxdb/build/build_command.h"

#include "qxdb/build/progress_line.h"
#include "qxdb/build/streamed_build.h"
#include "qxdb/sources/source_files.h"

namespace qxdb {
namespace {

constexpr char kMostDocumentsText[] = "32,763";

int Fail(std::ostream& err, const std::string& message, int code) {
  err << "qxdb: " << message << '\n';
  return code;
}

std::string Counted(size_t n, const char* one, const char* many) {
  return WithThousands(n) + " " + (n == 1 ? one : many);
}

Status SourceOptionsOf(const Arguments& a, SourceOptions& options) {
  options.strict = a.flags.count("--strict") != 0;
  options.titleKeys = a.flags.count("--title-keys") != 0;
  if (a.Has("--encoding")) {
    const std::optional<SourceEncoding> e = SourceEncodingByName(a.values.at("--encoding"));
    if (!e) return Error("--encoding must be latin1 or cp1252 (or utf8)");
    options.encoding = *e;
  }
  if (a.Has("--format")) {
    options.format = SourceFormatByName(a.values.at("--format"));
    if (!options.format) return Error("--format must be ris, bib or qxt");
  }
  if (a.Has("--layout")) {
    const std::optional<TextLayout> layout = TextLayoutByName(a.values.at("--layout"));
    if (!layout) return Error("--layout must be labelled or plain");
    options.fields.layout = *layout;
  }
  if (a.Has("--fields")) {
    const std::optional<TextFields> f =
        TextFieldsByNames(a.values.at("--fields"), options.fields.layout);
    if (!f) return Error(std::string("--fields takes names from title,") + kTextFieldNames);
    options.fields = *f;
  }
  if (a.Has("--keys")) {
    const std::optional<KeySources> k = KeySourcesByNames(a.values.at("--keys"));
    if (!k) return Error("--keys takes names from keywords,authors,title");
    options.keys = *k;
  }
  return Ok();
}

void PrintOutsideLines(const FileReport& f, std::ostream& out) {
  const OutsideLines& o = f.outside;
  if (o.Total() == 0) return;
  std::string parts;
  const std::pair<size_t, std::string> kinds[] = {
      {o.header, Counted(o.header, "header line", "header lines")},
      {o.recordNumbers, Counted(o.recordNumbers, "record number", "record numbers")},
      {o.links, Counted(o.links, "link line", "link lines")},
      {o.blank, Counted(o.blank, "blank line", "blank lines")},
      {o.other, Counted(o.other, "other line", "other lines")}};
  for (const auto& [n, text] : kinds) {
    if (n > 0) parts += (parts.empty() ? "" : ", ") + text;
  }
  out << f.file << ": skipped outside records: " << parts << '\n';
}

// The references no search can find, and what would give them keys.
void PrintWithoutKeys(size_t documents, const SourceOptions& options, std::ostream& out) {
  if (documents == 0) return;
  const KeySources& k = options.keys;
  out << Counted(documents, "reference", "references")
      << " without any key: no search finds them; give them keywords (RIS KW, BibTeX keywords, "
         "qxt STICHWORTE:)";
  if (!k.keywords || !k.authors || !k.title) {
    out << " or build with --keys keywords,authors,title (their authors' family names and "
           "title words)";
  }
  out << '\n';
}

void PrintSummary(size_t references, const SourceReport& report, const LoadTotals& totals,
                  bool titleKeys, std::ostream& out) {
  out << Counted(references, "reference", "references") << " from "
      << Counted(report.files.size(), "file", "files") << ", " << WithThousands(report.skipped)
      << " skipped, " << WithThousands(totals.withoutKeywords) << " without keywords";
  if (titleKeys && totals.withoutKeywords > 0) {
    out << " (" << WithThousands(totals.titleKeyed) << " keyed by title words)";
  }
  out << '\n';
  for (const FileReport& f : report.files) PrintOutsideLines(f, out);
}

std::string CapacityMessage(const Origin& firstLeftOver, size_t fit, size_t references) {
  return firstLeftOver.file + ":" + std::to_string(firstLeftOver.line) +
         ": DOC.QX0 is full: the first " + WithThousands(fit) + " of " + WithThousands(references) +
         " references fit its " + kMostDocumentsText +
         " text records of 247 bytes; put less into the text with --fields (--fields "
         "authors,source leaves the abstracts out, --fields title keeps the titles alone) or "
         "build the library as several databases";
}

}  // namespace

const std::set<std::string> kBuildOptions = {"--out",    "--synonyms", "--encoding", "--format",
                                             "--fields", "--layout",   "--keys"};
const std::set<std::string> kBuildFlags = {"--capital-keys", "--strict", "--title-keys",
                                           "--verbose"};

std::string ShellWord(const std::string& text) {
  const bool plain = !text.empty() && text.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-+./,:@%=") == std::string::npos;
  // A name that begins with "-" would be taken for an option.
  if (plain) return text[0] == '-' ? "./" + text : text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

void SummarizeDatabase(const BuildResult& r, const std::string& dir, std::ostream& out,
                       bool verbose) {
  out << Counted(r.documentNumbers.size(), "document", "documents") << ", "
      << Counted(r.keywordEntries, "key", "keys") << '\n';
  if (verbose) {
    out << "highest document number " << r.highestDocument << ", "
        << Counted(r.index.bytes.size() / 512, "index block", "index blocks") << " ("
        << r.index.levels << " levels, " << r.index.leafBlocks << " leaf, " << r.index.innerBlocks
        << " inner, " << r.index.continuationBlocks << " continuation)\n";
  }
  out << "database in " << dir << "; open it with: qxsuche " << ShellWord(dir) << '\n';
}

int BuildFromSources(const Arguments& a, std::ostream& out, std::ostream& err, bool progress) {
  DatabaseInput settings;
  SourceOptions options;
  if (Status st = ApplySettingOptions(a, settings.system, settings.index); !st.ok) {
    return Fail(err, st.message, kBadUsage);
  }
  if (Status st = SourceOptionsOf(a, options); !st.ok) return Fail(err, st.message, kBadUsage);
  settings.capitalKeys = a.flags.count("--capital-keys") != 0;
  settings.strict = options.strict;
  const std::string& dir = a.values.at("--out");

  SourceReport report;
  LoadTotals totals;
  ProgressLine line(err, progress);
  const auto failed = [&](const std::string& message) {
    line.Done();
    report.warnings.Print(err);
    return Fail(err, message, kFailed);
  };
  // The sources must outlive the build that replaces dir.
  std::vector<std::string> kept = a.positional;
  if (a.Has("--synonyms")) kept.push_back(a.values.at("--synonyms"));
  StreamedBuild build;
  if (Status st = build.Open(dir, settings, kept); !st.ok) return failed(st.message);
  const DocumentSink sink = [&](SourceDocument& d) { return build.AddDocument(d); };
  for (const std::string& source : a.positional) {
    line.Show(build.Documents(), "reading " + source);
    Status st = LoadSourceFile(source, options, sink, report, totals);
    if (!st.ok) return failed(st.message);
  }
  if (a.Has("--synonyms")) {
    std::vector<SynonymGroup> groups;
    Status st = LoadSynonymFile(a.values.at("--synonyms"), options.encoding, groups);
    if (!st.ok) return failed(st.message);
    for (const SynonymGroup& g : groups) build.AddSynonymGroup(g);
  }
  const size_t references = build.Documents();
  line.Show(references, "building " + dir);
  BuildResult result;
  const Status st = build.Finish(result);
  line.Done();
  report.warnings.Print(err);
  WarningLog built;
  for (size_t i = 0; i < result.warnings.size(); ++i) {
    built.Add(i < result.warningKinds.size() ? result.warningKinds[i] : "warnings",
              result.warnings[i]);
  }
  built.Print(err);
  if (!st.ok) {
    const size_t fit = result.documentsThatFit;
    if (fit > 0 && fit < references) {
      return Fail(err, CapacityMessage(result.firstLeftOver, fit, references), kFailed);
    }
    if (result.index.blocksNeeded != 0) {
      return Fail(err,
                  st.message + "; fewer keys fit: build without --title-keys and with " +
                      "--keys keywords (no author and title keys), leave out long keyword " +
                      "lists or synonym groups, or build the library as several databases",
                  kFailed);
    }
    if (references > 0 && totals.withoutKeywords == references && !options.titleKeys &&
        !options.keys.title) {
      return Fail(err,
                  st.message +
                      " (no reference has keywords; --keys keywords,authors,title indexes their "
                      "authors' family names and the words of their titles)",
                  kFailed);
    }
    return Fail(err, st.message, kFailed);
  }
  PrintSummary(references, report, totals, options.titleKeys, out);
  PrintWithoutKeys(result.documentsWithoutKeys, options, out);
  SummarizeDatabase(result, dir, out, a.flags.count("--verbose") != 0);
  return report.skipped > 0 ? kBuiltWithSkips : 0;
}

}  // namespace qxdb
