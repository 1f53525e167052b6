#pragma once
// Questions and notices of the workstation as message boxes: modal for the
// whole program, Yes/No for questions, OK for notices.

#include "net/prompt.h"

namespace talum {

class QtMessagePrompt : public Prompt {
 public:
  bool AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) override;
  void Tell(std::string_view caption, std::string_view text, PromptIcon icon) override;
};

}  // namespace talum
