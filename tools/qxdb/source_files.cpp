#include "qxdb/source_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "qxdb/plain_source.h"
#include "qxdb/ris_source.h"
#include "qxdb/synonym_source.h"

namespace qxdb {
namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return !in.bad();
}

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

Status LoadSourceFile(const std::string& path, std::vector<SourceDocument>& documents) {
  const std::string ext = LowerExtension(path);
  if (ext != "qxt" && ext != "ris") {
    return Error(path + ": unknown source format (expected .qxt or .ris)");
  }
  std::string text;
  if (!ReadText(path, text)) return Error(path + ": cannot be read");
  return ext == "qxt" ? ParsePlainSource(text, path, documents)
                      : ParseRisSource(text, path, documents);
}

Status LoadSynonymFile(const std::string& path, std::vector<SynonymGroup>& groups) {
  std::string text;
  if (!ReadText(path, text)) return Error(path + ": cannot be read");
  return ParseSynonymSource(text, path, groups);
}

}  // namespace qxdb
