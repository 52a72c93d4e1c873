#include "compare/scenarios.h"

namespace qxbench {
namespace {

// The search commands and the set operation each does on the selection.
enum class Step { kFinden, kUnd, kNicht, kOder };

const char* CommandWord(Step s) {
  switch (s) {
    case Step::kFinden:
      return "FINDEN";
    case Step::kUnd:
      return "UND";
    case Step::kNicht:
      return "NICHT";
    case Step::kOder:
      return "ODER";
  }
  return "";
}

const char* SetOperator(Step s) {
  switch (s) {
    case Step::kUnd:
      return "INTERSECT";
    case Step::kNicht:
      return "EXCEPT";
    default:
      return "UNION";
  }
}

struct PlannedStep {
  Step step;
  std::string value;
};

std::string Doubled(const std::string& text, char quote) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == quote) out += c;
  }
  return out;
}

// A key, or a literal prefix and `*`, as an FTS5 query on the keywords.
std::string Fts5Query(const std::string& value) {
  const bool prefix = !value.empty() && value.back() == '*';
  const std::string literal = prefix ? value.substr(0, value.size() - 1) : value;
  return "keywords:\"" + Doubled(literal, '"') + "\"" + (prefix ? "*" : "");
}

std::string Match(const std::string& value) {
  return "docs MATCH '" + Doubled(Fts5Query(value), '\'') + "'";
}

// Every document the program's `*` takes: each has keywords.
std::string WhereOf(const std::string& value) {
  return value == "*" ? std::string("keywords <> ''") : Match(value);
}

std::string CountOf(const std::string& where) {
  return "SELECT count(*) FROM docs WHERE " + where + ";\n";
}

void AddSearch(Scenario& s, Step step, const std::string& value, bool synonyms = false) {
  s.dialogue += std::string(CommandWord(step)) + " " + value + "\n";
  s.index.push_back({false, value, synonyms});
}

// The steps as the program keeps them, each selection stored whole (a
// temporary table) and the history as a table of counts.
void AddStoredSteps(Scenario& s, const std::vector<PlannedStep>& steps) {
  s.sql += "CREATE TEMP TABLE steps(n INTEGER PRIMARY KEY, count INTEGER);\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    const PlannedStep& p = steps[i];
    AddSearch(s, p.step, p.value);
    const std::string n = std::to_string(i + 1);
    const std::string rows = "SELECT rowid FROM docs WHERE " + WhereOf(p.value);
    if (p.step == Step::kFinden) {
      s.sql += "CREATE TEMP TABLE s" + n + " AS " + rows + ";\n";
    } else {
      s.sql += "CREATE TEMP TABLE s" + n + " AS SELECT * FROM s" + std::to_string(i) + " " +
               SetOperator(p.step) + " " + rows + ";\n";
    }
    s.sql += "INSERT INTO steps SELECT " + n + ", count(*) FROM s" + n + ";\n";
    s.sql += "SELECT count FROM steps WHERE n = " + n + ";\n";
  }
}

const char* MatchOperator(Step s) {
  switch (s) {
    case Step::kUnd:
      return "AND";
    case Step::kNicht:
      return "NOT";
    default:
      return "OR";
  }
}

// The steps as one FTS5 expression that grows by a term with every step:
// each step counts the documents of the expression so far, FTS5's fastest
// form of a chain that shows every step's count.
void AddNestedSteps(Scenario& s, const std::vector<PlannedStep>& steps) {
  std::string expression;
  for (const PlannedStep& p : steps) {
    AddSearch(s, p.step, p.value);
    const std::string term = Fts5Query(p.value);
    expression = p.step == Step::kFinden
                     ? term
                     : "(" + expression + ") " + MatchOperator(p.step) + " " + term;
    s.sql += CountOf("docs MATCH '" + Doubled(expression, '\'') + "'");
  }
}

DocumentSet Apply(Step step, const DocumentSet& selection, const DocumentSet& found) {
  switch (step) {
    case Step::kFinden:
      return found;
    case Step::kUnd:
      return selection & found;
    case Step::kNicht:
      return selection & ~found;
    case Step::kOder:
      return selection | found;
  }
  return found;
}

// The program records no step that leaves no document: such a proposal is
// replaced by an ODER with a key of the fallbacks, which always finds one.
std::vector<PlannedStep> PlanSteps(const IndexContents& contents,
                                   const std::vector<PlannedStep>& proposals,
                                   const std::vector<std::string>& fallbacks) {
  std::vector<PlannedStep> plan;
  DocumentSet selection;
  size_t nextFallback = 0;
  for (PlannedStep p : proposals) {
    DocumentSet result = Apply(p.step, selection, DocumentsOf(contents, p.value));
    if (result.none() && !fallbacks.empty()) {
      p = {Step::kOder, fallbacks[nextFallback++ % fallbacks.size()]};
      result = Apply(p.step, selection, DocumentsOf(contents, p.value));
    }
    selection = result;
    plan.push_back(p);
  }
  return plan;
}

Scenario Named(const std::string& name, const std::string& slug) {
  Scenario s;
  s.name = name;
  s.slug = slug;
  return s;
}

// The selection of the value, then ODER or NICHT with keys of one document
// until it holds exactly a thousand.
std::vector<PlannedStep> ExactlyThousand(const IndexContents& contents, const std::string& value) {
  constexpr size_t kSaved = 1000;
  std::vector<PlannedStep> steps{{Step::kFinden, value}};
  DocumentSet selection = DocumentsOf(contents, value);
  size_t count = selection.count();
  for (const IndexKey& k : contents.keys) {
    if (count == kSaved) break;
    if (k.kind != 0 || k.documents.size() != 1) continue;
    const uint16_t d = k.documents.front();
    if (count < kSaved && !selection.test(d)) {
      steps.push_back({Step::kOder, k.key});
      selection.set(d);
      ++count;
    } else if (count > kSaved && selection.test(d)) {
      steps.push_back({Step::kNicht, k.key});
      selection.reset(d);
      --count;
    }
  }
  return steps;
}

DocumentSet Apply(const std::vector<PlannedStep>& steps, const IndexContents& contents) {
  DocumentSet selection;
  for (const PlannedStep& p : steps) {
    selection = Apply(p.step, selection, DocumentsOf(contents, p.value));
  }
  return selection;
}

template <typename T>
const T& At(const std::vector<T>& v, size_t i) {
  return v[i % v.size()];
}

}  // namespace

std::vector<Scenario> MakeScenarios(const CorpusWords& w, const IndexContents& contents,
                                    size_t listingQuestions) {
  std::vector<Scenario> all;
  const std::string end = "BEENDEN\n";

  Scenario startUp = Named("start-up, BEENDEN", "start-up");
  startUp.dialogue = end;
  startUp.sqlArgument = "select 1";
  startUp.shape = ResultShape::kNone;
  all.push_back(startUp);

  Scenario exact = Named("100 FINDEN word", "exact");
  for (const auto* list : {&w.frequent, &w.middling, &w.rare}) {
    for (const std::string& key : *list) {
      AddSearch(exact, Step::kFinden, key);
      exact.sql += CountOf(Match(key));
    }
  }
  exact.dialogue += end;
  all.push_back(exact);

  Scenario prefix = Named("50 FINDEN prefix*", "prefix");
  for (const auto* list : {&w.prefix2, &w.prefix3, &w.prefix5}) {
    for (const std::string& value : *list) {
      AddSearch(prefix, Step::kFinden, value);
      prefix.sql += CountOf(Match(value));
    }
  }
  prefix.dialogue += end;
  all.push_back(prefix);

  // FTS5 has no index of endings: its fastest form is a scan of the
  // keywords column, each key followed by "; " or the end.
  Scenario endings = Named("10 FINDEN *XYZ", "endings");
  for (const std::string& value : w.endings) {
    AddSearch(endings, Step::kFinden, value);
    endings.sql += CountOf("('; ' || keywords || ';') GLOB '" + value + ";*'");
  }
  endings.dialogue += end;
  endings.fts5FromIndex = false;
  endings.fullScans = w.endings.size();
  all.push_back(endings);

  Scenario star = Named("FINDEN *", "star");
  AddSearch(star, Step::kFinden, "*");
  star.dialogue += end;
  star.sql = CountOf(WhereOf("*"));
  star.fts5FromIndex = false;
  star.fullScans = 1;
  all.push_back(star);

  // Stars match across the "; " between keys in the column, so FTS5 goes
  // through its vocabulary of keywords instead, key by key.
  Scenario worst = Named(std::string("FINDEN ") + kWorstPattern, "worst-pattern");
  AddSearch(worst, Step::kFinden, kWorstPattern);
  worst.dialogue += end;
  std::string lower;
  for (char c : std::string(kWorstPattern)) lower += static_cast<char>(c == '*' ? c : c + 32);
  worst.sql = CountOf(
      "docs MATCH coalesce((SELECT group_concat('keywords:\"' || term || '\"', ' OR ') "
      "FROM terms WHERE col = 'keywords' AND term GLOB '" +
      lower + "'), 'keywords:\"\"')");
  worst.fts5FromIndex = false;
  worst.fullScans = 1;
  worst.worstPattern = true;
  all.push_back(worst);

  // Ten chains in one process, so that the start of the process does not
  // hide the steps: chain c takes the words c places (or more) further down
  // each list, chain 0 the first ones.
  Scenario chain = Named("10 x 10-step UND/ODER/NICHT", "chain");
  std::vector<PlannedStep> chainSteps;
  for (size_t c = 0; c < 10; ++c) {
    const std::vector<PlannedStep> one = PlanSteps(contents,
                                                   {{Step::kFinden, At(w.frequent, 4 * c)},
                                                    {Step::kUnd, At(w.prefix2, 1 + 3 * c)},
                                                    {Step::kOder, At(w.middling, 3 * c)},
                                                    {Step::kNicht, At(w.frequent, 2 + 4 * c)},
                                                    {Step::kOder, At(w.prefix5, c)},
                                                    {Step::kUnd, At(w.frequent, 3 + 4 * c)},
                                                    {Step::kNicht, At(w.middling, 1 + 3 * c)},
                                                    {Step::kOder, At(w.prefix3, c)},
                                                    {Step::kUnd, At(w.prefix2, 2 + 3 * c)},
                                                    {Step::kNicht, At(w.rare, c)}},
                                                   w.rare);
    chainSteps.insert(chainSteps.end(), one.begin(), one.end());
  }
  AddNestedSteps(chain, chainSteps);
  chain.dialogue += end;
  all.push_back(chain);

  // A group's documents are those of all its names: the FTS5 query ORs the
  // names of the group the searched name belongs to.
  Scenario synonyms = Named("SYN EIN, 5-name groups", "synonyms");
  synonyms.dialogue = "SYN EIN\n";
  for (const std::vector<std::string>& group : w.groups) {
    for (const std::string& name : {group.front(), group.back()}) {
      AddSearch(synonyms, Step::kFinden, name, true);
      synonyms.sql += CountOf(
          "docs MATCH (SELECT group_concat('keywords:\"' || name || '\"', ' OR ') FROM syn "
          "WHERE grp = (SELECT grp FROM syn WHERE name = '" +
          Doubled(name, '\'') + "'))");
    }
  }
  synonyms.dialogue += end;
  all.push_back(synonyms);

  Scenario listing = Named("INDEX, every page", "index");
  listing.dialogue = "INDEX\n";
  for (size_t i = 0; i < listingQuestions; ++i) listing.dialogue += "N\n";
  listing.dialogue += end;
  listing.index.push_back({true, "", false});
  listing.sql =
      "SELECT upper(term), doc FROM terms WHERE col = 'keywords' "
      "UNION ALL SELECT name, 'S' FROM syn ORDER BY 1;\n";
  listing.shape = ResultShape::kListing;
  all.push_back(listing);

  // A title line per document, the paging question before every 23rd.
  Scenario titles = Named("TITEL, every document", "titles");
  AddSearch(titles, Step::kFinden, "*");
  titles.dialogue += "TITEL\n";
  for (size_t i = 0; i < contents.allDocuments.count() / 23; ++i) titles.dialogue += "N\n";
  titles.dialogue += end;
  titles.sql = CountOf(WhereOf("*")) + "SELECT number, title FROM docs WHERE " + WhereOf("*") +
               " ORDER BY rowid;\n";
  titles.shape = ResultShape::kTitles;
  all.push_back(titles);

  Scenario save = Named("ABSP", "save");
  const std::vector<PlannedStep> saveSteps = ExactlyThousand(contents, w.saveSelection);
  AddStoredSteps(save, saveSteps);
  save.saved = Apply(saveSteps, contents).count();
  save.name = "ABSP " + std::to_string(save.saved) + " documents";
  // File 1, not separated, titles kept, not only titles, no leading text.
  save.dialogue += "ABSP\n1\nN\nN\nN\nN\n" + end;
  save.qxSaveFile = "B/SAVE0001.QX0";
  save.ftsSaveFile = "save.txt";
  save.sql +=
      ".output save.txt\n"
      "SELECT title || char(13, 10) || text || char(13, 10) FROM docs WHERE rowid IN "
      "(SELECT * FROM s" +
      std::to_string(saveSteps.size()) + ") ORDER BY rowid;\n.output stdout\n";
  save.shape = ResultShape::kSaved;
  all.push_back(save);

  Scenario history = Named("GESCH, ENT after 100 steps", "history");
  std::vector<PlannedStep> proposals{{Step::kFinden, At(w.middling, 0)}};
  for (size_t j = 0; proposals.size() < 100; ++j) {
    proposals.push_back({Step::kOder, At(w.rare, j)});
    proposals.push_back({Step::kOder, At(w.middling, j + 1)});
    proposals.push_back({Step::kNicht, At(w.rare, j)});
  }
  proposals.resize(100);
  AddStoredSteps(history, PlanSteps(contents, proposals, w.rare));
  history.dialogue += "GESCH\nENT 50\nGESCH\n" + end;
  history.sql +=
      "SELECT count FROM steps ORDER BY n;\nDELETE FROM steps WHERE n > 50;\n"
      "SELECT count FROM steps ORDER BY n;\n";
  history.shape = ResultShape::kHistory;
  all.push_back(history);
  return all;
}

}  // namespace qxbench
