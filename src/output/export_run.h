#pragma once
// The export run: records from a source, portion by portion, each reshaped by the
// field selection table, prepared for MARC, converted to the file's code page and
// written in the ISO 2709 form or the text form, until the source runs dry or the
// progress callback cancels. Both the export dialog and `talum export` drive it.
// The same records go to MARCXML, and, through the database's mapping table, to
// RIS, BibTeX and CSV; those four are UTF-8 whatever the coding says.
//
// The ISO 2709 limits cut a field at 9,998 bytes and leave out the fields past
// 99,999 bytes of record. Other systems rely on them, so they stay, but never
// silently: the summary names every record that was cut, and the strict setting
// refuses to write such a record at all.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "format/format_engine.h"
#include "output/export_mapping.h"
#include "output/export_record.h"
#include "output/export_source.h"
#include "output/fst_table.h"
#include "output/iso2709_writer.h"

namespace talum {

enum class ExportForm { kIso2709, kText, kMarcXml, kRis, kBibTex, kCsv };

// The forms written from the values of the mapping table.
inline bool UsesExportMapping(ExportForm form) {
  return form == ExportForm::kRis || form == ExportForm::kBibTex || form == ExportForm::kCsv;
}

struct ExportSettings {
  ExportForm form = ExportForm::kIso2709;
  ExportCoding coding = ExportCoding::kUtf8;
  char field_delimiter = kIsoFieldDelimiter;    // ISO 2709 only; bytes 30 and 29
  char record_delimiter = kIsoRecordDelimiter;  // are forced in a MARC export
  bool marc = false;    // the table is a MARC table (IsMarcTable)
  bool strict = false;  // refuse records the ISO 2709 limits would cut
};

struct ExportSummary {
  int64_t written = 0;
  std::vector<int32_t> cut;      // MFNs of records written with a field cut or fields left out
  std::vector<int32_t> refused;  // strict: MFNs of records not written for that reason
  int format_failures = 0;       // records for which a format of the table (or the mapping) failed
  int32_t first_format_failure_mfn = 0;
  int first_format_failure_code = 0;
  bool cancelled = false;
  bool write_failed = false;                    // the file could not be written
  std::optional<SourceFailure> source_failure;  // a request ended the run early
};

// Called after each record (and after a portion that gave none): records fetched
// so far and expected in all (0 while unknown). Returning false cancels the run
// after the current record.
using ExportProgress = std::function<bool(int64_t fetched, int64_t expected)>;

class ExportRun {
 public:
  // `fst` and `mapping`, when given, must outlive the run; the engine runs their
  // formats for `database`. Throws std::runtime_error when the code page is not
  // available, or when a form that needs the mapping table has none.
  ExportRun(FormatEngine& engine, std::string database, ExportSettings settings,
            const FstTable* fst = nullptr, const ExportMapping* mapping = nullptr);

  // Writes every record of the source to `out`, with what the form puts before the
  // first record and after the last (also when cancelled or cut short).
  ExportSummary Run(ExportSource& source, std::ostream& out, const ExportProgress& progress = {});

  // One record (the stored one-line form) through every step, appended to `out`;
  // the summary counts it.
  void ExportRecord(std::string_view stored_line, int32_t mfn, std::string& out, ExportSummary& summary);
  // What the form writes before the first record (MARCXML's opening, the CSV
  // header) and after the last.
  void Prologue(std::string& out) const;
  void Epilogue(std::string& out) const;

  const ExportSettings& settings() const { return settings_; }

 private:
  FormatEngine& engine_;
  std::string database_;
  ExportSettings settings_;
  const FstTable* fst_;
  const ExportMapping* mapping_;
  ExportEncoder encoder_;
  MappedRecord mapped_;
  AnswerList record_;
  AnswerList scratch_;
};

}  // namespace talum
