#include "qxdb/sources/source_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>

#include "qxdb/sources/bibtex_source.h"
#include "qxdb/sources/format_table.h"
#include "qxdb/sources/synonym_source.h"
#include "qxdb/sources/title_keys.h"
#include "qxdb/text/text_lines.h"

namespace qxdb {
namespace {

bool Rewind(std::istream& in) {
  in.clear();
  in.seekg(0);
  return static_cast<bool>(in);
}

// DOC.QX0 holds some 8 MB of text, so a source far larger than any
// library's export is no source (a link to a device
// that never ends, a file of another kind).
constexpr size_t kMostSourceBytes = size_t{256} << 20;
constexpr char kMostSourceText[] = "256 MiB";

Status TooLarge(const std::string& path) {
  return Error(path + ": larger than " + kMostSourceText + ", more than any source can hold");
}

// The whole file, read into a string of the size it has (a pipe grows it).
Status ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(path + ": cannot be read");
  bytes.clear();
  std::error_code ec;
  const Status tooLarge = TooLarge(path);
  if (std::filesystem::is_regular_file(path, ec)) {
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMostSourceBytes) return tooLarge;
    if (!ec) bytes.reserve(static_cast<size_t>(size));
  }
  char piece[65536];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    bytes.append(piece, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMostSourceBytes) return tooLarge;
  }
  if (in.bad()) return Error(path + ": cannot be read");
  return Ok();
}

Status ReadText(const std::string& path, SourceEncoding encoding, std::string& text) {
  std::string bytes;
  if (Status st = ReadBytes(path, bytes); !st.ok) return st;
  return DecodeSourceText(std::move(bytes), encoding, path, text);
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

// A .txt file goes by its content.
constexpr char kByContentExtension[] = "txt";

// The first bytes of in: enough lines for a BibTeX file's "% Encoding:" line
// (at most 1 MiB of them); in is rewound.
Status ReadHeadBytes(std::istream& in, const std::string& path, std::string& head) {
  constexpr size_t kMostHeadBytes = size_t{1} << 20;
  size_t lines = 0;
  for (int c; lines <= 2 * kBibtexEncodingLines && head.size() < kMostHeadBytes &&
              (c = in.get()) != std::char_traits<char>::eof();) {
    head += static_cast<char>(c);
    if (c == '\n' || c == '\r') ++lines;  // a CR LF counts twice
  }
  if (in.bad() || !Rewind(in)) return Error(path + ": cannot be read");
  return Ok();
}

std::string Extensions(const SourceFormat& f) {
  std::string joined;
  for (std::string_view e : f.extensions) joined += (joined.empty() ? "." : ", .") + std::string(e);
  return joined;
}

std::string TitleAndMark(const SourceFormat& f) {
  return std::string(f.title) + " (" + std::string(f.mark) + ")";
}

Status NoFormat(const std::string& path) {
  return Error(path + ": neither " + JoinFormats(", ", " nor ", TitleAndMark) + "; give --format " +
               JoinFormats("|", "|", FormatName));
}

Status AddDocument(SourceDocument& d, const Reference& r, const SourceOptions& options,
                   const DocumentSink& sink, LoadTotals& totals) {
  if (d.keywords.empty()) ++totals.withoutKeywords;
  if (SelectKeys(d, r, options.keys, options.titleKeys)) ++totals.titleKeyed;
  return sink(d);
}

}  // namespace

// A record that brings its text whole brings its keys too.
bool SelectKeys(SourceDocument& d, const Reference& r, const KeySources& keys, bool titleKeys) {
  if (!r.wholeText) d.fieldKeywords = FieldKeywords(r, keys);
  const bool brought = !d.keywords.empty();
  if (!keys.keywords && !r.wholeText) d.keywords.clear();
  if (brought || !titleKeys || keys.title || r.titleStandsIn) return false;
  const Origin where = d.titleOrigin.line > 0 ? d.titleOrigin : d.origin;
  d.keywords = TitleKeywords(d.title, where, TitleLanguageByName(r.language));
  return !d.keywords.empty();
}

Status LoadSourceFile(const std::string& path, const SourceOptions& options,
                      const DocumentSink& sink, SourceReport& report, LoadTotals& totals) {
  const SourceFormat* format = options.format;
  const std::string ext = LowerExtension(path);
  if (format == nullptr) format = SourceFormatOfExtension(ext);
  if (format == nullptr && ext != kByContentExtension) {
    return Error(path + ": unknown source format (expected " + JoinFormats(", ", ", ", Extensions) +
                 " or ." + kByContentExtension + ", or give --format " +
                 JoinFormats("|", "|", FormatName) + ")");
  }
  const auto take = [&](SourceDocument& d, const Reference& r) {
    return AddDocument(d, r, options, sink, totals);
  };
  const bool bibtex = format == nullptr || format->read == ReadBibtexFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // A pipe or device is read once: whole, as it comes.
    std::string bytes, text;
    if (Status st = ReadBytes(path, bytes); !st.ok) return st;
    std::optional<SourceEncoding> declared;
    if (bibtex) {
      if (Status st = BibtexDeclaredEncoding(bytes, path, declared); !st.ok) return st;
    }
    if (Status st =
            DecodeSourceText(std::move(bytes), declared.value_or(options.encoding), path, text);
        !st.ok) {
      return st;
    }
    if (format == nullptr) format = SourceFormatOfContent(text);
    if (format == nullptr) return NoFormat(path);
    SourceOptions readOptions = options;
    if (bibtex) {
      BibtexLendingWords lending;
      lending.Take(text);
      readOptions.bibtexLends = lending.found();
    }
    SourceText whole(text);
    return format->read(whole, path, readOptions, take, report);
  }
  // A file is read twice, a piece at a time: once to find that it decodes
  // (and, for a .txt file, its format), so that a fault of its bytes stops
  // the build before any of its records does, then by its reader.
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMostSourceBytes) return TooLarge(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error(path + ": cannot be read");
  std::optional<SourceEncoding> declared;
  if (bibtex) {
    std::string head;
    if (Status st = ReadHeadBytes(in, path, head); !st.ok) return st;
    if (Status st = BibtexDeclaredEncoding(head, path, declared); !st.ok) return st;
  }
  const SourceEncoding encoding = declared.value_or(options.encoding);
  // The look through a BibTeX file finds too whether its entries may lend
  // fields to each other, so that its reader need not hold them all.
  BibtexLendingWords lending;
  {
    SourceText check(in, encoding, path, kMostSourceBytes);
    std::string_view piece;
    if (format == nullptr) {
      while (format == nullptr && check.NextLine(piece)) {
        format = SourceFormatOfLine(std::string(piece));
        if (bibtex) {
          lending.Take(piece);
          lending.Take("\n");
        }
      }
    }
    while (check.NextPiece(piece)) {
      if (bibtex) lending.Take(piece);
    }
    if (!check.status().ok) return check.status();
  }
  SourceOptions readOptions = options;
  if (bibtex) readOptions.bibtexLends = lending.found();
  if (format == nullptr) return NoFormat(path);
  if (!Rewind(in)) return Error(path + ": cannot be read");
  SourceText text(in, encoding, path, kMostSourceBytes);
  const Status st = format->read(text, path, readOptions, take, report);
  return text.status().ok ? st : text.status();
}

Status LoadSynonymFile(const std::string& path, SourceEncoding encoding,
                       std::vector<SynonymGroup>& groups) {
  std::string text;
  if (Status st = ReadText(path, encoding, text); !st.ok) return st;
  return ParseSynonymSource(text, path, groups);
}

}  // namespace qxdb
