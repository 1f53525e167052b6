#pragma once
// The reader of the format language: reads the tokens of a format text and
// executes each construct as soon as it has read it (no tree). A branch of IF
// that is not taken is skipped token by token; a repeat group is read again for
// every pass. The grammar rules are spread over format_reader.cpp (items,
// commands, IF, groups), format_fields.cpp (field items and the modes),
// format_expressions.cpp and format_functions.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_run.h"
#include "format/format_scanner.h"

namespace talum {

class FormatEngine;

class FormatReader {
 public:
  explicit FormatReader(FormatEngine& engine);

  // Interprets the whole text into run.output; returns 0 or the error code.
  int Run(FormatRun& run, std::string_view text);

 private:
  // Tokens that end a list of items, besides End.
  enum Stop : unsigned { kStopParen = 1, kStopElse = 2, kStopFi = 4, kStopBreak = 8 };

  enum class ValueType : uint8_t { kNumber, kString, kBoolean };
  struct Value {
    ValueType type = ValueType::kNumber;
    double number = 0;
    size_t position = 0;  // a string's bytes in the output, past its position
    size_t length = 0;
  };

  struct FieldItem {
    char kind = 'V';  // V, D, N or G
    int32_t tag = 0;
    char code = 0;  // 0 none, '*' or the upper-cased subfield code
    int32_t offset = 0;
    int32_t length = 0;
    int32_t indent = 0;
    std::string_view repeatable_prefix;
    bool prefix_plus = false;
    std::string_view repeatable_suffix;
    bool suffix_plus = false;
    std::string_view conditional_suffix;
    bool has_conditional_suffix = false;
  };

  // Counts nesting of item lists and parenthesised expressions.
  class DepthGuard {
   public:
    explicit DepthGuard(FormatReader& reader);
    ~DepthGuard() { --reader_.depth_; }

   private:
    FormatReader& reader_;
  };

  // format_reader.cpp
  const Token& token() const { return scanner_.token(); }
  void Next() { scanner_.Next(); }
  bool finished() const { return scanner_.stopped(); }
  void Fail(int code) { scanner_.Fail(code); }
  void Items(unsigned stops);
  void Item();
  void Command(const Token& t);
  void ChangeMode(char mode, bool upper);
  void FinishUpperCase();
  void Mfn(int32_t width);
  void IfItem();
  void EndBranch();
  void SkipBranch(bool stop_at_else);
  void Group();
  int32_t ReadIndentation();

  // format_fields.cpp
  void FieldItemStatement();
  void ReadSelector(FieldItem& item);
  size_t CollectOccurrences(char kind, int32_t tag, int only);
  std::string_view Extract(std::string_view text, const FieldItem& item) const;
  void ExecuteField(const FieldItem& item, bool with_prefixes);
  void RunPrefixes();
  void PrintFieldText(std::string_view text);
  void DataModeEnding();

  // format_expressions.cpp
  Value Condition();
  Value Conjunction();
  Value Relation();
  Value Sum();
  Value Term();
  Value Primary();
  bool IsWord(std::string_view word) const;
  Value StringValue(size_t start, size_t length) const;
  Value Compare(const Value& left, ::talum::Relation op, const Value& right);

  // format_functions.cpp
  void FunctionStatement();
  Value CallFunction(bool statement);
  bool ArgumentFormat(size_t& start, size_t& length);
  Value FunctionF(bool statement);
  Value PresenceFunction(bool absent);
  Value RefFunction(bool statement);
  void SkipArgument();
  Value ExternalFunction(const Token& name, bool statement);
  void PrintResult(std::string_view text, int32_t indent);
  Value PutString(std::string_view text);

  FormatEngine& engine_;
  FormatScanner scanner_;
  FormatRun* run_ = nullptr;
  FormatOutput* out_ = nullptr;

  char mode_ = 'P';
  bool upper_ = false;
  size_t mode_start_ = 0;

  int iteration_ = 0;
  bool in_group_ = false;
  bool repeat_again_ = false;
  bool group_break_ = false;
  int depth_ = 0;

  std::vector<Token> prefixes_;
  std::vector<std::string_view> occurrences_;
  std::vector<double> numbers_;
  std::string scratch_;
  std::string argument_;
  std::string result_;
};

}  // namespace talum
