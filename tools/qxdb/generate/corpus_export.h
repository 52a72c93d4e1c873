// A corpus written out as plain files: the sources that qxdb build reads back
// into the same database, and a table for full-text tools.
//
//   NAME.qxt  TITEL: title / STICHWORTE: k1; k2; ... / the text lines
//   NAME.syn  one synonym group a line, main synonym first, blank-separated
//   NAME.tsv  one line a document: number TAB title TAB text TAB keywords
//             (the number as the database gives it, the text lines joined by
//             a blank, the keywords by "; ")
//
// A name with another extension of corpus_formats.h gets the corpus in that
// format and NAME.syn (no table: NAME.tsv may be the corpus itself); the
// same titles and keywords, so that builds of each format compare.
//
// `qxdb build NAME.qxt --synonyms NAME.syn` with the settings the corpus was
// made with gives the same documents in the same order, the same keys and the
// same groups. The fields are written as they are: the generated texts hold
// letters, digits, blanks and commas only, so none needs quoting.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qxdb/base/new_file.h"
#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"
#include "qxdb/generate/corpus_formats.h"

namespace qxdb {

class CorpusExport {
 public:
  // path ends in an extension of corpus_formats.h; the .syn file (and for
  // .qxt the .tsv table) goes beside it. heading is written as a comment at
  // the top of the .qxt and .syn files.
  Status Open(const std::string& path, const std::string& heading);

  void AddDocument(const SourceDocument& d);
  void AddSynonymGroup(const SynonymGroup& g);

  // Flushes and closes the files, which take their names only now; an error
  // when any write failed, and then no file is left. Without Close the
  // files go with the object.
  Status Close();

 private:
  // The files and their final names; the table only for .qxt.
  std::vector<std::pair<NewFile*, std::string>> Files();

  std::string path_;
  CorpusFormat format_ = CorpusFormat::kQxt;
  NewFile qxt_, syn_, tsv_;  // each beside its final name; qxt_ holds the corpus
  size_t nextRecord_ = 0;
  bool first_ = true;
};

// "c.qxt" or "c.ris" gives "c"; an empty string when the name does not end
// in an extension of corpus_formats.h.
std::string ExportStem(const std::string& path);

}  // namespace qxdb
