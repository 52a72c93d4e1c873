// The fuzz targets: each takes one input of outside data, builds the files or
// typed lines of a run from it and runs the program to its end, or hands it
// to one of the database tool's readers of outside text. Each returns 0 when
// what must hold for every input held, and 1 when it says on stderr what
// broke. They are built into libFuzzer executables (make fuzz) and, for the
// inputs kept under fuzz/regressions, into the unit tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qxfuzz {

// QXSYS.COM as the input; a dialogue that uses its tables and texts.
int FuzzSystemFile(const uint8_t* data, size_t size);
// Standard input, any bytes, through the host's console into the command loop.
int FuzzConsoleInput(const uint8_t* data, size_t size);
// INV.QX0 as the input; searches of every kind, synonyms and index pages.
int FuzzIndexFile(const uint8_t* data, size_t size);
// DOC.QX0, TERM.QX0 and ACCESS.QX0 cut from the input; display and deletion.
int FuzzDocumentFiles(const uint8_t* data, size_t size);
// BOOL.QX0 of a run after a hand-over; the selection commands on it.
int FuzzHistoryFile(const uint8_t* data, size_t size);
// A RIS file, read leniently and strictly.
int FuzzRisSource(const uint8_t* data, size_t size);
// A BibTeX file, read leniently and strictly.
int FuzzBibtexSource(const uint8_t* data, size_t size);
// A MEDLINE file, read leniently and strictly.
int FuzzMedlineSource(const uint8_t* data, size_t size);
// A Web of Science tagged file, read leniently and strictly.
int FuzzWosSource(const uint8_t* data, size_t size);
// A CSL-JSON file, read leniently and strictly.
int FuzzCslJsonSource(const uint8_t* data, size_t size);
// An EndNote XML file, read leniently and strictly.
int FuzzEndnoteXmlSource(const uint8_t* data, size_t size);
// A Scopus CSV file, read leniently and strictly.
int FuzzScopusCsvSource(const uint8_t* data, size_t size);
// A Web of Science tab-delimited file, read leniently and strictly.
int FuzzWosTabSource(const uint8_t* data, size_t size);
// The LaTeX markup of a BibTeX value.
int FuzzLatexText(const uint8_t* data, size_t size);
// The bytes of a source file, decoded in each encoding the tool is told.
int FuzzSourceEncoding(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  int (*run)(const uint8_t* data, size_t size);
};
inline constexpr Target kTargets[] = {
    {"system_file", FuzzSystemFile},
    {"console_input", FuzzConsoleInput},
    {"index_file", FuzzIndexFile},
    {"document_files", FuzzDocumentFiles},
    {"history_file", FuzzHistoryFile},
    {"ris_source", FuzzRisSource},
    {"bibtex_source", FuzzBibtexSource},
    {"latex_text", FuzzLatexText},
    {"source_encoding", FuzzSourceEncoding},
    {"medline_source", FuzzMedlineSource},
    {"wos_source", FuzzWosSource},
    {"csl_json_source", FuzzCslJsonSource},
    {"endnote_xml_source", FuzzEndnoteXmlSource},
    {"scopus_csv_source", FuzzScopusCsvSource},
    {"wos_tab_source", FuzzWosTabSource},
};

}  // namespace qxfuzz
