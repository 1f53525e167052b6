#pragma once
// A prompt for window tests: records every question and notice with its
// caption and icon, and answers questions from a script (No when it runs out).

#include <string>
#include <vector>

#include "net/prompt.h"

namespace talum::testing {

struct PromptRecord {
  std::string caption;
  std::string text;
  PromptIcon icon;
  bool question;
};

class RecordingPrompt : public Prompt {
 public:
  std::vector<bool> answers;
  std::vector<PromptRecord> records;

  bool AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) override {
    records.push_back({std::string(caption), std::string(text), icon, true});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  void Tell(std::string_view caption, std::string_view text, PromptIcon icon) override {
    records.push_back({std::string(caption), std::string(text), icon, false});
  }

  // The texts of the questions and notices, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& record : records) texts.push_back(record.text);
    return texts;
  }
};

}  // namespace talum::testing
