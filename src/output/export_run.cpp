/*
 * Drives one export. Run pulls portions of stored records from an ExportSource and passes each one
 * through ExportRecord into a string buffer, which it writes to the stream in chunks, with the
 * form's prologue before and its epilogue after. ExportRecord first reshapes a record by the field
 * selection table when one is given. It then either maps the record and writes RIS, BibTeX or CSV,
 * or converts it with the encoder and writes the text form, MARCXML or ISO 2709. The members
 * record_, mapped_ and scratch_ are reused from record to record, so one ExportRun serves one run
 * at a time.
 */
#include "output/export_run.h"

#include <ostream>
#include <stdexcept>

#include "output/bibtex_writer.h"
#include "output/csv_writer.h"
#include "output/marcxml_writer.h"
#include "output/ris_writer.h"
#include "records/record.h"
#include "records/text_export_form.h"

namespace talum {
namespace {

// The file is written in pieces of about this size.
constexpr size_t kWriteChunk = size_t{1} << 18;

// Writes and empties the buffer. The result is the stream's state after the write, which is false
// once the stream has failed.
bool Flush(std::string& buffer, std::ostream& out) {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
  return static_cast<bool>(out);
}

void CountFailure(int code, int32_t mfn, ExportSummary& summary) {
  // A code of 0 means the format worked. Only the first failure keeps its MFN and code: after
  // failures at MFNs 7 and 9, the count is 2 and the MFN kept is 7.
  if (code == 0) return;
  if (summary.format_failures++ == 0) {
    summary.first_format_failure_mfn = mfn;
    summary.first_format_failure_code = code;
  }
}

// The settings as the form takes them: MARCXML and the mapped forms are UTF-8.
ExportSettings FormSettings(ExportSettings settings) {
  // Only ISO 2709 and the text form keep the chosen coding.
  if (settings.form != ExportForm::kIso2709 && settings.form != ExportForm::kText) {
    settings.coding = ExportCoding::kUtf8;
  }
  return settings;
}

}  // namespace

ExportRun::ExportRun(FormatEngine& engine, std::string database, ExportSettings settings, const FstTable* fst,
                     const ExportMapping* mapping)
    : engine_(engine),
      database_(std::move(database)),
      settings_(FormSettings(settings)),
      fst_(fst),
      mapping_(mapping),
      encoder_(settings_.coding) {
  // The check runs here, so a missing mapping table stops the export before any record is fetched,
  // rather than at ExportRecord's use of *mapping_.
  if (UsesExportMapping(settings_.form) && !mapping_) {
    throw std::runtime_error("the export needs the mapping table of the database");
  }
  // The MARC delimiters override whatever the settings asked for.
  if (settings_.marc) {
    settings_.field_delimiter = kIsoFieldDelimiter;
    settings_.record_delimiter = kIsoRecordDelimiter;
  }
}

void ExportRun::ExportRecord(std::string_view stored_line, int32_t mfn, std::string& out, ExportSummary& summary) {
  StoredLineToRec(stored_line, record_);
  if (fst_) CountFailure(ReshapeByFst(engine_, database_, fst_->entries, record_, scratch_), mfn, summary);
  if (UsesExportMapping(settings_.form)) {
    CountFailure(MapRecord(engine_, database_, *mapping_, record_, mapped_, scratch_), mfn, summary);
    if (settings_.form == ExportForm::kRis) {
      AppendRisRecord(mapped_, out);
    } else if (settings_.form == ExportForm::kBibTex) {
      AppendBibTexRecord(mapped_, out);
    } else {
      AppendCsvRecord(mapped_, out);
    }
    ++summary.written;
    return;
  }
  // The leader data is read from the record before the encoder converts it.
  const std::string leader_data = settings_.marc ? TakeMarcLeaderData(record_) : std::string();
  encoder_.Encode(record_);

  if (settings_.form == ExportForm::kText) {
    WriteTextForm(record_, out);
    ++summary.written;
    return;
  }
  if (settings_.form == ExportForm::kMarcXml) {
    AppendMarcXmlRecord(record_, leader_data, out);
    ++summary.written;
    return;
  }
  // Marks where this record begins in `out`, so that a strict refusal can remove exactly what was
  // appended.
  const size_t start = out.size();
  IsoWriteOptions options;
  options.field_delimiter = settings_.field_delimiter;
  options.record_delimiter = settings_.record_delimiter;
  options.utf8 = settings_.coding == ExportCoding::kUtf8;
  const IsoCuts cuts = AppendIso2709Record(record_, leader_data, options, out);
  if (!cuts.Any()) {
    ++summary.written;
  } else if (settings_.strict) {
    // Drops the whole record from the buffer, so it is neither written nor counted in written.
    out.resize(start);
    summary.refused.push_back(mfn);
  } else {
    ++summary.written;
    summary.cut.push_back(mfn);
  }
}

void ExportRun::Prologue(std::string& out) const {
  if (settings_.form == ExportForm::kMarcXml) AppendMarcXmlPrologue(out);
  if (settings_.form == ExportForm::kCsv) AppendCsvHeader(out);
}

void ExportRun::Epilogue(std::string& out) const {
  if (settings_.form == ExportForm::kMarcXml) AppendMarcXmlEpilogue(out);
}

ExportSummary ExportRun::Run(ExportSource& source, std::ostream& out, const ExportProgress& progress) {
  ExportSummary summary;
  AnswerList portion;
  std::string buffer;
  // The buffer is flushed once it reaches kWriteChunk, so it needs room for one chunk plus one
  // more record; an ISO 2709 record is at most kIsoMaxRecordLength.
  buffer.reserve(kWriteChunk + kIsoMaxRecordLength);
  Prologue(buffer);
  // The loop ends on a cancel, on a write failure, or when NextPortion returns false because the
  // records are exhausted or a request failed.
  while (!summary.cancelled && !summary.write_failed && source.NextPortion(portion)) {
    for (const TaggedLine& line : portion) {
      ExportRecord(line.text, line.tag, buffer, summary);
      if (buffer.size() >= kWriteChunk && !Flush(buffer, out)) {
        summary.write_failed = true;
        break;
      }
      if (progress && !progress(source.Fetched(), source.Expected())) {
        summary.cancelled = true;
        break;
      }
    }
    // A portion the source filtered down to nothing still reports progress, so the run can be
    // cancelled during long stretches of skipped records.
    if (portion.empty() && progress && !progress(source.Fetched(), source.Expected())) summary.cancelled = true;
  }
  // The epilogue is appended even after a cancel, so a MARCXML file still gets its closing.
  Epilogue(buffer);
  // The last flush writes the rest of the buffer and then flushes the stream itself; it is skipped
  // once a write has already failed.
  if (!summary.write_failed && !(Flush(buffer, out) && out.flush())) summary.write_failed = true;
  summary.source_failure = source.Failure();
  return summary;
}

}  // namespace talum
