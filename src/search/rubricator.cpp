/*
 * Reads the rubricator settings and serves the rubric tree from the server. EngineRubricSource
 * searches the rubric database for whole records, turns each into a Rubric through RubricOfRecord,
 * and counts classified records with one search per code in the database given to SetDatabase.
 * SeeAlsoExpression and FragmentExpression build the expressions for see-also and fragment
 * lookups.
 */
#include "search/rubricator.h"

#include <algorithm>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/code_page.h"
#include "records/deflexion.h"
#include "records/numbers.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "station/ini_key.h"
#include "station/profile_keys.h"
#include "station/quoted_term.h"
#include "station/workstation_profile.h"

namespace talum {
namespace {

// Each hit comes back as its whole record in the compact form.
constexpr std::string_view kRecordFormat = "mpl,&ZUDUDA('+0')";

std::string FieldText(const AnswerList& record, int tag) {
  // Only occurrence 1 of the tag is read; a lookup result of 0 or below gives empty text.
  const int field = RecFindField(record, tag, 1);
  return field > 0 ? RecFieldValue(record, field) : std::string();
}

// The hit count of a search answer, or -1 when it failed.
int AnswerHits(int result, const AnswerList& answer) {
  // The answer starts with a code line and a hit count. A failed exchange, fewer than two lines,
  // or an unparsable or negative value gives -1.
  if (result != kExchangeOk || answer.size() < 2) return -1;
  const std::optional<int32_t> code = ParseInt(answer[0].text);
  const std::optional<int32_t> hits = ParseInt(answer[1].text);
  return code && *code >= 0 && hits && *hits >= 0 ? *hits : -1;
}

}  // namespace

RubricatorSettings ReadRubricatorSettings(const IniStore& profile) {
  RubricatorSettings settings;
  settings.database = Utf8UpperCase(Read(profile, profile::kHelpDbn));
  settings.group_prefix = RubricGroupPrefix(profile);
  settings.max_group = Read(profile, profile::kMaxRubGroup);
  settings.level_length = NormalRubLevelLength(Read(profile, profile::kRubLevelLength));
  settings.tag_code = Read(profile, profile::kRubTagCode);
  settings.tag_text = Read(profile, profile::kRubTagText);
  settings.tag_look = Read(profile, profile::kRubTagLook);
  settings.level_width = Read(profile, profile::kRubLevelWidth);
  settings.rubric_prefix = Read(profile, profile::kRubPref);
  return settings;
}

Rubric RubricOfRecord(const AnswerList& record, const RubricatorSettings& settings) {
  Rubric rubric;
  rubric.code = FieldText(record, settings.tag_code);
  rubric.text = FieldText(record, settings.tag_text);
  rubric.see_also = RecTagCount(record, settings.tag_look) > 0;
  rubric.level = RubricLevel(rubric.code, settings.level_length);
  return rubric;
}

std::string SeeAlsoExpression(const AnswerList& record, int tag_look) {
  std::string expression;
  // Occurrences are read from 1 until the lookup fails. Blank values add no '+', so " 01 ", "" and
  // "02" give two quoted codes joined by a single '+'.
  for (int occurrence = 1;; ++occurrence) {
    const int field = RecFindField(record, tag_look, occurrence);
    if (field <= 0) break;
    const std::string code(Trim(RecFieldValue(record, field)));
    if (code.empty()) continue;
    if (!expression.empty()) expression += '+';
    expression += QuotedTerm("", code, false);
  }
  return expression;
}

std::string FragmentExpression(std::string_view words, int min_keyword_length) {
  std::string expression;
  size_t at = 0;
  // Words are split at single blanks; a run of blanks yields empty words, which are skipped.
  while (at < words.size()) {
    const size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = words.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::string stem = RemoveEnding(word);
    // The stem's length counts UTF-8 characters. A negative minimum counts as 0, so every word is
    // truncated; with a minimum of 3, a two-character stem is quoted whole.
    const bool truncate = Utf8CharacterCount(stem) >= static_cast<size_t>(std::max(min_keyword_length, 0));
    if (!expression.empty()) expression += '*';
    expression += QuotedTerm("", stem, truncate);
  }
  return expression;
}

std::optional<std::vector<AnswerList>> EngineRubricSource::FindRecords(std::string_view expression, int count) {
  AnswerList answer;
  const int result = Search(engine_, settings_.database, expression, count, answer, kRecordFormat, 1);
  if (AnswerHits(result, answer) < 0) return std::nullopt;
  std::vector<AnswerList> records;
  // The first two lines are the code and the hit count; each later line is one record in the
  // compact form.
  for (size_t i = 2; i < answer.size(); ++i) {
    AnswerList record;
    StoredLineToRec(answer[i].text, record);
    records.push_back(std::move(record));
  }
  return records;
}

std::optional<std::vector<Rubric>> EngineRubricSource::Find(std::string_view expression, int count) {
  std::optional<std::vector<AnswerList>> records = FindRecords(expression, count);
  if (!records) return std::nullopt;
  std::vector<Rubric> rubrics;
  for (const AnswerList& record : *records) {
    Rubric rubric = RubricOfRecord(record, settings_);
    // Records without a code are dropped, so fewer rubrics than records may come back.
    if (!rubric.code.empty()) rubrics.push_back(std::move(rubric));
  }
  return rubrics;
}

std::optional<std::vector<Rubric>> EngineRubricSource::Children(std::string_view parent) {
  // Children are all the records indexed under the group prefix joined to the parent's code; for
  // the top level the code part is empty.
  return Find(QuotedTerm(settings_.group_prefix, parent, false), 0);
}

std::vector<int> EngineRubricSource::Counts(const std::vector<std::string>& codes) {
  std::vector<int> counts;
  for (const std::string& code : codes) {
    AnswerList answer;
    // Counted in the current database under the rubric prefix. A failed search adds -1, so the
    // counts stay aligned with the codes.
    const int result =
        Search(engine_, database_, QuotedTerm(settings_.rubric_prefix, code, false), 1, answer, "", 1);
    counts.push_back(AnswerHits(result, answer));
  }
  return counts;
}

std::optional<std::vector<Rubric>> EngineRubricSource::SeeAlso(std::string_view code) {
  // The rubric's own record is found by its bare code, one at most. Its see-also codes then form a
  // single search for all their rubrics.
  std::optional<std::vector<AnswerList>> own = FindRecords(QuotedTerm("", code, false), 1);
  if (!own || own->empty()) return std::nullopt;
  const std::string expression = SeeAlsoExpression(own->front(), settings_.tag_look);
  if (expression.empty()) return std::nullopt;
  return Find(expression, 0);
}

}  // namespace talum
