#include "output/export_run.h"

#include <ostream>

#include "records/record.h"
#include "records/text_export_form.h"

namespace talum {
namespace {

// The file is written in pieces of about this size.
constexpr size_t kWriteChunk = size_t{1} << 18;

bool Flush(std::string& buffer, std::ostream& out) {
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  buffer.clear();
  return static_cast<bool>(out);
}

}  // namespace

ExportRun::ExportRun(FormatEngine& engine, std::string database, ExportSettings settings, const FstTable* fst)
    : engine_(engine), database_(std::move(database)), settings_(settings), fst_(fst), encoder_(settings.coding) {
  if (settings_.marc) {
    settings_.field_delimiter = kIsoFieldDelimiter;
    settings_.record_delimiter = kIsoRecordDelimiter;
  }
}

void ExportRun::ExportRecord(std::string_view stored_line, int32_t mfn, std::string& out, ExportSummary& summary) {
  StoredLineToRec(stored_line, record_);
  if (fst_) {
    const int code = ReshapeByFst(engine_, database_, fst_->entries, record_, scratch_);
    if (code != 0) {
      if (summary.format_failures++ == 0) {
        summary.first_format_failure_mfn = mfn;
        summary.first_format_failure_code = code;
      }
    }
  }
  const std::string leader_data = settings_.marc ? TakeMarcLeaderData(record_) : std::string();
  encoder_.Encode(record_);

  if (settings_.form == ExportForm::kText) {
    WriteTextForm(record_, out);
    ++summary.written;
    return;
  }
  const size_t start = out.size();
  IsoWriteOptions options;
  options.field_delimiter = settings_.field_delimiter;
  options.record_delimiter = settings_.record_delimiter;
  options.utf8 = settings_.coding == ExportCoding::kUtf8;
  const IsoCuts cuts = AppendIso2709Record(record_, leader_data, options, out);
  if (!cuts.Any()) {
    ++summary.written;
  } else if (settings_.strict) {
    out.resize(start);
    summary.refused.push_back(mfn);
  } else {
    ++summary.written;
    summary.cut.push_back(mfn);
  }
}

ExportSummary ExportRun::Run(ExportSource& source, std::ostream& out, const ExportProgress& progress) {
  ExportSummary summary;
  AnswerList portion;
  std::string buffer;
  buffer.reserve(kWriteChunk + kIsoMaxRecordLength);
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
    if (portion.empty() && progress && !progress(source.Fetched(), source.Expected())) summary.cancelled = true;
  }
  if (!summary.write_failed && !(Flush(buffer, out) && out.flush())) summary.write_failed = true;
  summary.source_failure = source.Failure();
  return summary;
}

}  // namespace talum
