// A corpus written out as plain files: the sources that qxdb build reads back
// into the same database, and a table for full-text tools.
//
//   NAME.qxt  TITEL: title / STICHWORTE: k1; k2; ... / the text lines
//   NAME.syn  one synonym group a line, main synonym first, blank-separated
//   NAME.tsv  one line a document: number TAB title TAB text TAB keywords
//             (the number as the database gives it, the text lines joined by
//             a blank, the keywords by "; ")
//
// `qxdb build NAME.qxt --synonyms NAME.syn` with the settings the corpus was
// made with gives the same documents in the same order, the same keys and the
// same groups. The fields are written as they are: the generated texts hold
// letters, digits, blanks and commas only, so none needs quoting.
#pragma once

#include <string>

#include "qxdb/base/new_file.h"
#include "qxdb/base/status.h"
#include "qxdb/build/database_input.h"

namespace qxdb {

class CorpusExport {
 public:
  // qxtPath ends in ".qxt"; the .syn and .tsv files go beside it. heading is
  // written as a comment at the top of the .qxt and .syn files.
  Status Open(const std::string& qxtPath, const std::string& heading);

  void AddDocument(const SourceDocument& d);
  void AddSynonymGroup(const SynonymGroup& g);

  // Flushes and closes the files, which take their names only now; an error
  // when any write failed, and then no file is left. Without Close the
  // files go with the object.
  Status Close();

 private:
  std::string path_;
  NewFile qxt_, syn_, tsv_;  // each beside its final name
  size_t nextRecord_ = 0;
};

// "c.qxt" gives "c"; an empty string when the name does not end in ".qxt".
std::string ExportStem(const std::string& qxtPath);

}  // namespace qxdb
