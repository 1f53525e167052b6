/*
 * Runs formats on records. The public entry points prepare their input: comments are stripped,
 * substitute bytes become commas, and named formats are loaded once. All of them end in RunFormat,
 * which runs the text in the slot of the current nesting depth and then finishes the output. A run
 * that reports kServerOnly is sent whole to the host instead. Named formats stay cached by
 * database and name until the host's text generation changes or the cache reaches its bound.
 */
#include "format/format_engine.h"

#include <algorithm>

#include "format/format_errors.h"
#include "format/format_loader.h"
#include "format/format_markup.h"
#include "format/format_reader.h"
#include "format/format_run.h"
#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr size_t kMaxPreparedFormats = 256;

}  // namespace

// What one nesting level of runs needs, kept so that buffers are reused.
struct FormatEngine::Slot {
  explicit Slot(FormatEngine& engine) : reader(engine) {}
  FormatRun run;
  FormatReader reader;
};

FormatEngine::FormatEngine(FormatHost& host) : host_(host) {}

FormatEngine::~FormatEngine() = default;

void FormatEngine::SetFormatTables(std::string_view upper_table, const std::bitset<256>* alphabet) {
  tables_.Set(upper_table, alphabet);
}

int FormatEngine::FormatRecordByLines(AnswerList& record, std::string_view database, AnswerList& lines,
                                      AnswerList& output) {
  StripFormatComments(lines);
  return FormatRecordByText(record, database, JoinLines(lines), output);
}

int FormatEngine::FormatRecordByText(AnswerList& record, std::string_view database, std::string_view text,
                                     AnswerList& output) {
  std::string result;
  const int code = FormatText(record, database, text, result);
  output = SplitLines(result);
  return code;
}

int FormatEngine::FormatRecordByName(AnswerList& record, std::string_view database, std::string_view name,
                                     AnswerList& output) {
  std::string result;
  const int code = FormatNamed(record, database, name, result);
  output = SplitLines(result);
  return code;
}

int FormatEngine::FormatText(AnswerList& record, std::string_view database, std::string_view text,
                             std::string& output) {
  std::string spec(text);
  std::replace(spec.begin(), spec.end(), kSubstituteByte, ',');
  const std::string loaded = LoadFormatText(host_, database, spec);
  return RunFormat(record, database, nullptr, loaded, output, false);
}

int FormatEngine::FormatNamed(AnswerList& record, std::string_view database, std::string_view name,
                              std::string& output, bool nested) {
  const std::string format_name(name);
  const std::shared_ptr<const std::string> loaded = LoadNamed(database, name);
  return RunFormat(record, database, &format_name, *loaded, output, nested);
}

// A named format is loaded once and kept until the host says its files may have
// changed.
std::shared_ptr<const std::string> FormatEngine::LoadNamed(std::string_view database, std::string_view name) {
  // The whole cache is dropped, not one entry, when the host's texts may have changed or it holds
  // kMaxPreparedFormats entries. Runs that already hold a shared_ptr keep their text.
  if (host_.TextGeneration() != prepared_generation_ || prepared_.size() >= kMaxPreparedFormats) {
    prepared_.clear();
    prepared_generation_ = host_.TextGeneration();
  }
  // Case is ignored in both parts. The newline keeps database "AB" with name "C" apart from
  // database "A" with name "BC".
  std::string key = Utf8UpperCase(database);
  key += '\n';
  key += Utf8UpperCase(name);
  auto it = prepared_.find(key);
  if (it == prepared_.end()) {
    auto loaded = std::make_shared<const std::string>(LoadFormatText(host_, database, "@" + std::string(name)));
    it = prepared_.emplace(std::move(key), std::move(loaded)).first;
  }
  return it->second;
}

int FormatEngine::RunFormat(AnswerList& record, std::string_view database, const std::string* name,
                            std::string_view text, std::string& output, bool nested) {
  // Cleared first, so a call refused for depth returns with empty output.
  output.clear();
  if (depth_ >= kMaxNestedRuns) return kErrorTooDeep;
  // A slot is created the first time a depth is reached and is kept. A run started by an external
  // function thus gets its own FormatRun and reader, and the outer run's state is left intact.
  if (static_cast<size_t>(depth_) == slots_.size()) slots_.push_back(std::make_unique<Slot>(*this));
  Slot& slot = *slots_[depth_];
  ++depth_;
  slot.run.Start(record, database, nested);
  const int code = slot.reader.Run(slot.run, text);
  --depth_;
  // The text written locally is discarded here, because output was cleared above and is never
  // assigned; only the server's result fills it.
  if (code == kServerOnly) return RunOnServer(record, database, name, text, output);
  output.assign(slot.run.output.Result());
  // On an error the output keeps the text written so far, but none of the finishing steps below
  // are applied.
  if (code != kFormatOk) return code;
  if (!nested) ConvertMarkup(output);
  ReplaceRecordLinks(output, RecMfn(record));
  if (slot.run.strip_rtf) StripRtf(output);
  if (slot.run.tidy_punctuation) TidyPunctuation(output);
  if (slot.run.remove_markup) RemoveMarkup(output);
  return kFormatOk;
}

// The format goes to the server by name when it has one, else as its loaded text.
int FormatEngine::RunOnServer(AnswerList& record, std::string_view database, const std::string* name,
                              std::string_view text, std::string& output) {
  // "@" asks the server for a named format; "!" sends the loaded text itself.
  const std::string format = name ? "@" + *name : "!" + std::string(text);
  AnswerList answer;
  const int exchange = host_.FormatVirtualRecord(database, format, record, answer);
  // An answer of "0" followed by lines is success, and the lines after it are joined with CR LF.
  if (answer.size() > 1 && answer[0].text == "0") {
    for (size_t i = 1; i < answer.size(); ++i) {
      if (i > 1) output += "\r\n";
      output += answer[i].text;
    }
    return kFormatOk;
  }
  // With no answer at all, the exchange result is returned (kNoServer from FolderFormatHost).
  // Otherwise the first line is the code, or kUnreadableAnswer when it is not a number. An answer
  // of only "0" therefore gives 0 with empty output.
  if (answer.empty()) return exchange;
  return StrToIntDef(answer[0].text, kUnreadableAnswer);
}

}  // namespace talum
