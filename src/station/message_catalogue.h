#pragma once
// The message catalogue: one user-visible text per line of the message file
// (single-byte code page), message N being line N counted from 0. Every caption,
// hint and message text of the workstation comes from here; code asks for texts
// by number only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talum {

class MessageCatalogue {
 public:
  MessageCatalogue() = default;
  explicit MessageCatalogue(std::vector<std::string> utf8_lines) : lines_(std::move(utf8_lines)) {}

  // The lines of a message file's contents, converted to UTF-8. Lines end in
  // CR LF, LF or a lone CR; a line break at the very end adds no empty message.
  // Blanks are kept: a message may begin or end with one.
  static MessageCatalogue Parse(std::string_view ansi_text);
  // Parse of a file; empty when it cannot be read.
  static std::optional<MessageCatalogue> LoadFile(const std::string& path);

  size_t size() const { return lines_.size(); }
  // Message n; an empty text for a number outside the catalogue.
  const std::string& Message(int n) const;

  // A caption, hint or item written as "@" and a decimal number N names message
  // N. The rest after "@" that is not a number counts as 0, and only
  // 0 < N < size() is a reference: "@0", "@abc" and numbers beyond the catalogue
  // name nothing. Returns the message, or nullptr when `text` is no reference.
  const std::string* Referenced(std::string_view text) const;
  // `text` with a reference replaced by its message; anything else unchanged.
  std::string Localise(std::string_view text) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace talum
