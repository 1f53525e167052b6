/*
 * Builds the print document from a source's formatted records and adds a summary made locally.
 * RunPrint opens the document on the first non-empty text, converts texts of the other kind,
 * counts every record and polls the progress callback. At the end, PrintSummary runs the summary
 * format on a new record that holds the count.
 */
#include "output/print_run.h"

#include "output/print_text_kinds.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr int kSummaryTag = 991;

}  // namespace

std::string PrintFormatSpec(std::string_view entry, bool last_entry) {
  if (last_entry) return "@";
  // "brief list" gives "@brief"; an entry without a blank is taken whole.
  return "@" + std::string(entry.substr(0, entry.find(' ')));
}

std::string PrintSummary(FormatEngine& formats, std::string_view database, std::string_view name, int64_t counted,
                         int* code) {
  AnswerList record;
  RecNew(record);
  RecInsertField(record, kSummaryTag, 0, std::to_string(counted));
  AnswerList lines;
  const int result = formats.FormatRecordByName(record, database, name, lines);
  if (code) *code = result;
  std::string summary;
  for (const TaggedLine& line : lines) {
    if (!summary.empty()) summary += "\r\n";
    summary += line.text;
  }
  // The error is added even when the format wrote nothing, so such a summary starts with a line
  // break.
  if (result != 0) summary += "\r\n***Format error " + std::to_string(result);
  return summary;
}

PrintOutcome RunPrint(FormatEngine& formats, ExportSource& source, const PrintSettings& settings,
                      const ExportProgress& progress) {
  PrintOutcome outcome;
  std::string& document = outcome.document;
  bool opened = false;
  AnswerList portion;
  while (!outcome.cancelled && source.NextPortion(portion)) {
    for (const TaggedLine& line : portion) {
      std::string text = DecodeLineBreaks(line.text);
      if (!text.empty()) {
        // The first record's text tells the kind of the whole document, unless
        // the caller did.
        if (!opened) {
          outcome.kind = settings.kind.value_or(KindOfBody(text));
          document = DocumentHead(outcome.kind, RtfPagePrefix(settings.page), settings.headings);
          opened = true;
        }
        if (KindOfBody(text) != outcome.kind)
          text = outcome.kind == PrintKind::kRtf ? HtmlAsRtf(text) : RtfAsHtml(text);
        document += text;
        document += RecordSeparator(text);
        ++outcome.printed;
      }
      ++outcome.counted;
      // Records with empty text are polled too, so a cancel can land between them.
      if (progress && !progress(source.Fetched(), source.Expected())) {
        outcome.cancelled = true;
        break;
      }
    }
    // A portion that brings nothing still polls, so a cancel is seen while the source returns
    // empty portions.
    if (portion.empty() && progress && !progress(source.Fetched(), source.Expected())) outcome.cancelled = true;
  }
  outcome.source_failure = source.Failure();
  if (outcome.cancelled) {
    // A cancel keeps the counts and the failure but no document.
    document.clear();
    return outcome;
  }
  // With no non-empty text, the head takes the caller's kind or the default HTML.
  if (!opened) {
    outcome.kind = settings.kind.value_or(outcome.kind);
    document = DocumentHead(outcome.kind, RtfPagePrefix(settings.page), settings.headings);
  }
  const std::string summary =
      PrintSummary(formats, settings.database, settings.summary_format, outcome.counted, &outcome.summary_code);
  document += DocumentTail(outcome.kind, summary);
  return outcome;
}

void MakePrintSource(ServerExportSource& source, std::string format_spec) {
  source.AskWith(std::move(format_spec), true);
}

}  // namespace talum
