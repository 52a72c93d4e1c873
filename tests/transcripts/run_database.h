// Databases for whole runs, built by the database tool's builder: a few
// documents under a handful of keywords, laid out as a transcript case's
// files ("QXSYS.COM", "B/DOC.QX0", ...). Expected console texts are written
// in code page 437 and compared as the UTF-8 the console shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "qxdb/build/database_builder.h"
#include "support/dialogue_texts.h"
#include "support/transcript.h"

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
  return qxdb::ImageFiles(image);
}

// The DocumentHeader fields of a built DOC.QX0 (record 1).
inline void SetIndexState(Files& files, uint16_t state) {
  files["B/DOC.QX0"][256] = static_cast<char>(state & 0xFF);
  files["B/DOC.QX0"][257] = static_cast<char>(state >> 8);
}
inline void SetRevisionState(Files& files, uint8_t state) {
  files["B/DOC.QX0"][256 + 8] = static_cast<char>(state);
}

inline std::string Utf8(const std::string& cp437) { return qx::Cp437ToUtf8(cp437); }

// The output of a run that ends with status 0, after its start-up screens
// (banner and help).
inline std::string DialogueAfterStartUp(const Files& files, const std::string& input) {
  const TranscriptResult r = RunTranscript(files, input);
  EXPECT_EQ(r.exitStatus, 0);
  const std::string started = Utf8(kBanner + kHelp);
  EXPECT_EQ(r.output.substr(0, started.size()), started);
  return r.output.substr(std::min(started.size(), r.output.size()));
}

inline const std::string kMenuBatch = "QXMENY\r\nQX0\r\n";

}  // namespace qxtest
