#pragma once
// Questions and notices to the user. The workstation answers them with message
// boxes, the command-line client on the terminal, tests with a script.

#include <string_view>

namespace talum {

enum class PromptIcon { kQuestion, kExclamation, kError, kStop, kInformation };

class Prompt {
 public:
  virtual ~Prompt() = default;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) = 0;
  // A notice with an OK button.
  virtual void Tell(std::string_view caption, std::string_view text, PromptIcon icon) = 0;
};

// Caption of the engine's and the resource cache's questions.
constexpr std::string_view kAttentionCaption = "Внимание!";

}  // namespace talum
