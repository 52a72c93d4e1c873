// Databases for whole runs, built by the database tool's builder: a few
// documents under a handful of keywords, laid out as a transcript case's
// files ("QXSYS.COM", "B/DOC.QX0", ...). Expected console texts are written
// in code page 437 and compared as the UTF-8 the console shows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "qxdb/database_builder.h"
#include "support/database_fixture.h"
#include "support/dialogue_texts.h"

namespace qxtest {

using Files = std::map<std::string, std::string>;

inline Files BuiltDatabase(qxdb::Profile profile = qxdb::Profile::kReader) {
  qxdb::DatabaseInput in;
  in.system.profile = profile;
  in.capitalKeys = true;
  const char* titles[] = {"Haus am See", "Bahnhof der Stadt", "Der Garten"};
  const char* keywords[] = {"Haus; See", "Bahn-Hof; Stadt", "Garten; Haus"};
  for (int i = 0; i < 3; ++i) {
    qxdb::SourceDocument d;
    d.title = titles[i];
    d.lines = {"Text"};
    d.keywords = {{keywords[i], {}}};
    in.documents.push_back(d);
  }
  qxdb::DatabaseImage image;
  const qxdb::Status st = qxdb::MakeDatabaseImage(in, image);
  EXPECT_TRUE(st.ok) << st.message;
  auto bytes = [](const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); };
  return {{"QXSYS.COM", bytes(image.system)},
          {"B/DOC.QX0", bytes(image.documents)},
          {"B/ACCESS.QX0", bytes(image.access)},
          {"B/TERM.QX0", bytes(image.term)},
          {"B/INV.QX0", bytes(image.index.bytes)}};
}

// The DocumentHeader fields of a built DOC.QX0 (record 1).
inline void SetIndexState(Files& files, uint16_t state) {
  files["B/DOC.QX0"][256] = static_cast<char>(state & 0xFF);
  files["B/DOC.QX0"][257] = static_cast<char>(state >> 8);
}
inline void SetRevisionState(Files& files, uint8_t state) {
  files["B/DOC.QX0"][256 + 8] = static_cast<char>(state);
}

// BOOL.QX0 as a run that ended with "ver" leaves it: state 5, the current
// selection one FINDEN step of these documents (at most 246) in record 1,
// the next run resuming at entry `resume` (from 0).
inline std::string HandOverHistory(const std::vector<uint16_t>& documents, uint16_t resume = 0) {
  std::string control(512, '\0');
  control[2] = 5;
  PutLE16At(control, 4, 1);   // currentFirst
  PutLE16At(control, 6, 1);   // currentCount
  PutLE16At(control, 10, 1);  // resumeRecord
  PutLE16At(control, 12, static_cast<uint16_t>(2 * resume));
  std::string step(512, '\0');
  const auto count = static_cast<uint16_t>(documents.size());
  PutLE16At(step, 0, 1);
  PutLE16At(step, 9, count);
  step[11] = 1;  // FINDEN, with an empty value
  step.replace(14, 2, BE16(count));
  step.replace(18, 2, BE16(static_cast<uint16_t>(2 * count)));
  for (size_t i = 0; i < documents.size(); ++i) step.replace(20 + 2 * i, 2, BE16(documents[i]));
  return control + step;
}

inline std::string Utf8(const std::string& cp437) { return qx::Cp437ToUtf8(cp437); }

inline const std::string kMenuBatch = "QXMENY\r\nQX0\r\n";

}  // namespace qxtest
