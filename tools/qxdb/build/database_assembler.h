// Builds a database from documents and synonym groups given one at a time,
// so that a build holds no more of its input than the document at hand: each
// document's text goes to DOC.QX0 as it comes, and of its keywords only the
// keys and the document's number are kept for the index.
//
//   DatabaseAssembler a(in.system, in.index, in.capitalKeys, in.strict, &docStream);
//   for (...) if (Status st = a.AddDocument(d); !st.ok) ...;  // DOC.QX0 not written
//   for (...) a.AddSynonymGroup(g);                           // before or after them
//   DatabaseImage image;
//   Status st = a.Finish(image);
//
// What is wrong with the input does not stop the adding: the first problem
// is kept, and Finish reports it, in this order: the settings; DOC.QX0 full
// (image.documentsThatFit and image.firstLeftOver say where); a keyword that
// leaves no typable character (strict) or a bad exact key; a synonym group;
// the index. Every text is converted, so that the warnings about dropped
// characters in titles and text lines cover every document; they come first,
// then those about keywords and synonyms, which are left out when DOC.QX0 is
// full.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "qxdb/build/database_builder.h"
#include "qxdb/build/document_file_writer.h"
#include "qxdb/build/keyword_table.h"

namespace qxdb {

class DatabaseAssembler {
 public:
  // documents: where DOC.QX0 goes as it grows; without it image.documents
  // gets the whole file. keys and titleKeys: what gave the documents' keys
  // beside their own, which DOC.QX0's header keeps with capitalKeys and the
  // index shape (database/revision_header.h). firstRecord: the record of the
  // first document; past record 5 only the new records are written
  // (DocumentFileWriter). textFields: the fields the texts show, as the
  // header keeps them (TextFieldsMask).
  DatabaseAssembler(const SystemSettings& system, const IndexShape& index, bool capitalKeys,
                    bool strict, std::ostream* documents = nullptr,
                    const KeySources& keys = KeySources{}, bool titleKeys = false,
                    size_t firstRecord = 5, uint16_t textFields = 0);

  // An error only when writing DOC.QX0 failed ("DOC.QX0 cannot be written").
  Status AddDocument(const SourceDocument& d);
  // The same for a build that goes on in another database when this one is
  // full: added is false, and nothing of d is kept, when d would not fit
  // DOC.QX0 or (as far as its keys' bytes tell) INV.QX0. The first document
  // is always added, so that one too large for any database is reported.
  Status AddDocumentIfRoom(const SourceDocument& d, bool& added);
  void AddSynonymGroup(const SynonymGroup& g);

  // Documents added so far.
  size_t Documents() const { return added_; }

  // Fills image with every file but DOC.QX0 (and DOC.QX0 too when it is kept
  // in memory), the numbers and the warnings.
  Status Finish(DatabaseImage& image);

 private:
  struct Warning {
    const char* kind;
    std::string text;
  };
  void Warn(std::vector<Warning>& list, const char* kind, std::string text);
  std::string Convert(const std::string& utf8, const Origin& origin, const char* what,
                      std::vector<Warning>& list);
  std::string DocumentText(const SourceDocument& d, std::vector<Warning>& warnings);
  Status Add(const SourceDocument& d, bool onlyIfRoom, bool& added);
  // Every key of d, a strict problem ending the list.
  Status KeysOf(const SourceDocument& d, std::vector<std::string>& keys,
                std::vector<Warning>& warnings);
  bool IndexHasRoom(const std::vector<std::string>& keys);
  Status AddGroup(const SynonymGroup& g);

  Status settings_;
  std::vector<uint8_t> system_;
  CharClassTable table_;
  IndexShape index_;
  bool strict_;
  DocumentFileWriter doc_;
  std::vector<uint16_t> numbers_;
  size_t added_ = 0;
  Status full_;
  Origin firstLeftOver_;
  Status keysFailure_;
  KeywordTable keys_;
  std::vector<std::string> documentKeys_;  // of the document at hand, kept for its room
  size_t withoutKeys_ = 0;                 // documents that gave no key
  // Of IndexHasRoom: the keys' bytes when the index was last laid out, and
  // how many more surely fit.
  size_t indexBytesLaidOut_ = 0;
  size_t indexAllowance_ = 0;
  std::vector<Warning> textWarnings_;
  std::vector<Warning> keyWarnings_;  // of keywords and synonym groups
};

}  // namespace qxdb
