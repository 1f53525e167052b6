#pragma once
// The rubricator on the server: its settings, the rubrics of the rubric
// database (HelpDBN) read from their records, the counts of records classified
// under them in the current database, the see-also rubrics of a rubric and the
// rubrics a fragment of words finds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/answer_list.h"
#include "search/rubric_tree.h"
#include "station/ini_store.h"

namespace talum {

class ExchangeEngine;

struct RubricatorSettings {
  std::string database = "HELP";  // HelpDBN
  std::string group_prefix = "G=";  // PREFRUBGROUP: the parent's code is indexed under it
  int max_group = 100;             // MaxRubGroup: rubrics a fragment search finds at most
  int level_length = 3;            // RubLevelLength, below 1 taken as 3
  int tag_code = 3;                // RubTagCode
  int tag_text = 2;                // RubTagText
  int tag_look = 20;               // RubTagLook
  int level_width = 14;            // RubLevelWidth, pixels per level
  std::string rubric_prefix = "R=";  // RubPref: records are classified under it
};
RubricatorSettings ReadRubricatorSettings(const IniStore& profile);

// The rubric a record of the rubric database describes (code, text, see-also mark).
Rubric RubricOfRecord(const AnswerList& record, const RubricatorSettings& settings);
// Every see-also code of the record, quoted, joined with "+"; empty when it has none.
std::string SeeAlsoExpression(const AnswerList& record, int tag_look);
// The fragment's words (split at blanks) without their endings, truncated when
// they keep at least `min_keyword_length` characters, quoted and joined with
// "*"; empty for no words.
std::string FragmentExpression(std::string_view words, int min_keyword_length);

class EngineRubricSource : public RubricSource {
 public:
  EngineRubricSource(ExchangeEngine& engine, const RubricatorSettings& settings)
      : engine_(engine), settings_(settings) {}

  // The database whose records are counted.
  void SetDatabase(std::string database) { database_ = std::move(database); }

  std::optional<std::vector<Rubric>> Children(std::string_view parent) override;
  // One search per code, asking for no record: the hit count is the number of
  // records, which the multi-term posting answer does not give.
  std::vector<int> Counts(const std::vector<std::string>& codes) override;
  // The rubrics `expression` finds in the rubric database, at most `count`
  // (0: all); none when the search failed.
  std::optional<std::vector<Rubric>> Find(std::string_view expression, int count);
  // The see-also rubrics of the rubric `code`; none when it has none or a search failed.
  std::optional<std::vector<Rubric>> SeeAlso(std::string_view code);

 private:
  // The records `expression` finds in the rubric database; none when the search failed.
  std::optional<std::vector<AnswerList>> FindRecords(std::string_view expression, int count);

  ExchangeEngine& engine_;
  RubricatorSettings settings_;
  std::string database_;
};

}  // namespace talum
