/*
 * Turns single source documents into the text of one of nine reference formats and maps file
 * extensions to those formats. A caller looks up the format once, calls WriteCorpusBegin, then
 * WriteCorpusRecord for each document in order, then WriteCorpusEnd, with the same format and
 * stream throughout. RIS, BibTeX and CSL-JSON go through an ExportRecord and the shared export
 * writers; the other six are put together here, with the escaping for CSV, tab-delimited and XML
 * fields. No state is kept between calls, so the caller supplies the document number and says
 * which record is the first.
 */
#include "qxdb/generate/corpus_formats.h"

#include <array>

#include "qxdb/export/bibtex_writer.h"
#include "qxdb/export/csl_json_writer.h"
#include "qxdb/export/export_record.h"
#include "qxdb/export/ris_writer.h"

namespace qxdb {
namespace {

struct FormatRow {
  CorpusFormat format;
  std::string_view extension;
};

// CorpusFormatOfExtension searches this table and CorpusExtensions lists it in this order. The
// count must match the rows: with a count too high, the spare rows would be zero-filled, that is
// kQxt with an empty extension, and an empty extension would then be found.
constexpr std::array<FormatRow, 9> kFormats = {{{CorpusFormat::kQxt, "qxt"},
                                                {CorpusFormat::kRis, "ris"},
                                                {CorpusFormat::kBibtex, "bib"},
                                                {CorpusFormat::kCslJson, "json"},
                                                {CorpusFormat::kMedline, "nbib"},
                                                {CorpusFormat::kWos, "ciw"},
                                                {CorpusFormat::kWosTab, "tsv"},
                                                {CorpusFormat::kScopusCsv, "csv"},
                                                {CorpusFormat::kEndnoteXml, "xml"}}};

// The text lines as one line: the journal of the record.
std::string Journal(const SourceDocument& d) {
  std::string joined;
  // The blank goes in only once there is text before it, so {"Reihe 1", "Band 2"} gives "Reihe 1
  // Band 2" and a document without lines gives an empty journal.
  for (const std::string& line : d.lines) joined += (joined.empty() ? "" : " ") + line;
  return joined;
}

// Keywords "A" and "B" give "A; B"; no keywords give an empty string, which the tagged formats
// test for beforehand so as to leave the whole line out.
std::string JoinedKeywords(const SourceDocument& d) {
  std::string joined;
  for (const SourceKeyword& k : d.keywords) joined += (joined.empty() ? "" : "; ") + k.text;
  return joined;
}

// The common form for the three formats that RecordText writes. The document number becomes the
// record's id, and the text lines go in as the journal, so that the formats written by hand below
// carry the same content.
ExportRecord ArticleOf(const SourceDocument& d, size_t n) {
  ExportRecord r;
  r.id = std::to_string(n);
  r.labelled = true;
  r.reference.type = ReferenceType::kJournalArticle;
  r.reference.title.text = d.title;
  r.reference.journal.text = Journal(d);
  for (const SourceKeyword& k : d.keywords) r.reference.keywords.push_back(k);
  return r;
}

// Quotes every value, even an empty one, and doubles the quotes inside: a"b becomes "a""b". Commas
// and line ends can stay as they are because the field is quoted.
std::string CsvField(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A tab or line end would end the field: a blank stands for it.
std::string TabField(const std::string& value) {
  std::string field = value;
  for (char& c : field) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return field;
}

// Escapes for element content only: quotes are left alone, so the result does not suit an
// attribute value. Going character by character keeps the "&" of an inserted entity from being
// escaped again: "a<b&c" gives "a&lt;b&amp;c".
std::string XmlText(const std::string& value) {
  std::string escaped;
  for (char c : value) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// The comparison is exact, so "RIS" or ".ris" is not found. On false, format keeps the value it
// had.
bool CorpusFormatOfExtension(std::string_view extension, CorpusFormat& format) {
  for (const FormatRow& row : kFormats) {
    if (row.extension == extension) {
      format = row.format;
      return true;
    }
  }
  return false;
}

std::string CorpusExtensions() {
  std::string joined;
  for (size_t i = 0; i < kFormats.size(); ++i) {
    // The separator is chosen before each name: none for row 0, " or " for the last row, ", " for
    // those between.
    joined += i == 0 ? "" : i + 1 == kFormats.size() ? " or " : ", ";
    joined += "." + std::string(kFormats[i].extension);
  }
  return joined;
}

void WriteCorpusBegin(CorpusFormat format, std::ostream& out) {
  switch (format) {
    case CorpusFormat::kCslJson:
      out << RecordsBegin(RecordFormat::kCslJson);
      break;
    case CorpusFormat::kWos:
      out << "FN Clarivate Analytics Web of Science\nVR 1.0\n";
      break;
    case CorpusFormat::kWosTab:
      // The column order here must match the order in which WriteCorpusRecord writes the fields;
      // the same holds for the Scopus header below.
      out << "PT\tAU\tTI\tSO\tDE\n";
      break;
    case CorpusFormat::kScopusCsv:
      out << "Authors,Title,Source title,Author Keywords,Document Type\n";
      break;
    case CorpusFormat::kEndnoteXml:
      out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><xml><records>\n";
      break;
    default:
      break;
  }
}

// The switch has a case for each enumerator and no default, so a compiler can warn when a new
// format is not handled. Only the ExportRecord formats and MEDLINE use n, and first is merely
// passed on to RecordText.
void WriteCorpusRecord(CorpusFormat format, const SourceDocument& d, size_t n, bool first,
                       std::ostream& out) {
  switch (format) {
    case CorpusFormat::kQxt:
      out << "TITEL: " << d.title << '\n';
      if (!d.keywords.empty()) out << "STICHWORTE: " << JoinedKeywords(d) << '\n';
      for (const std::string& line : d.lines) out << line << '\n';
      break;
    case CorpusFormat::kRis:
      out << RecordText(RecordFormat::kRis, ArticleOf(d, n), first);
      break;
    case CorpusFormat::kBibtex:
      out << RecordText(RecordFormat::kBibtex, ArticleOf(d, n), first);
      break;
    case CorpusFormat::kCslJson:
      out << RecordText(RecordFormat::kCslJson, ArticleOf(d, n), first);
      break;
    case CorpusFormat::kMedline:
      out << "PMID- " << n << "\nTI  - " << d.title << "\nJT  - " << Journal(d) << '\n';
      for (const SourceKeyword& k : d.keywords) out << "MH  - " << k.text << '\n';
      out << '\n';
      break;
    case CorpusFormat::kWos:
      out << "PT J\nTI " << d.title << "\nSO " << Journal(d) << '\n';
      if (!d.keywords.empty()) out << "DE " << JoinedKeywords(d) << '\n';
      out << "ER\n\n";
      break;
    case CorpusFormat::kWosTab:
      // Five fields to match the header PT, AU, TI, SO, DE: the two tabs after J leave the author
      // empty. The keywords field is written even when empty, since leaving it out would change
      // the number of columns.
      out << "J\t\t" << TabField(d.title) << '\t' << TabField(Journal(d)) << '\t'
          << TabField(JoinedKeywords(d)) << '\n';
      break;
    case CorpusFormat::kScopusCsv:
      out << "\"\"," << CsvField(d.title) << ',' << CsvField(Journal(d)) << ','
          << CsvField(JoinedKeywords(d)) << ",\"Article\"\n";
      break;
    case CorpusFormat::kEndnoteXml:
      out << "<record><ref-type name=\"Journal Article\">17</ref-type><titles><title>"
          << XmlText(d.title) << "</title><secondary-title>" << XmlText(Journal(d))
          << "</secondary-title></titles><keywords>";
      for (const SourceKeyword& k : d.keywords) {
        out << "<keyword>" << XmlText(k.text) << "</keyword>";
      }
      out << "</keywords></record>\n";
      break;
  }
}

// Closes what WriteCorpusBegin opened for CSL-JSON, Web of Science and EndNote XML. It is needed
// after the last record and also when there were no records.
void WriteCorpusEnd(CorpusFormat format, std::ostream& out) {
  switch (format) {
    case CorpusFormat::kCslJson:
      out << RecordsEnd(RecordFormat::kCslJson);
      break;
    case CorpusFormat::kWos:
      out << "EF\n";
      break;
    case CorpusFormat::kEndnoteXml:
      out << "</records></xml>\n";
      break;
    default:
      break;
  }
}

}  // namespace qxdb
