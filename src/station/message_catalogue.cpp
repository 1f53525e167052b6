/*
 * Holds the lines of the message file converted to UTF-8. Message indexes them by number, and
 * Referenced and Localise resolve "@N" texts to the same lines.
 */
#include "station/message_catalogue.h"

#include "records/code_page.h"
#include "records/numbers.h"
#include "records/record.h"
#include "station/read_file.h"

namespace talum {

MessageCatalogue MessageCatalogue::Parse(std::string_view text) {
  std::vector<std::string> lines;
  for (const TaggedLine& line : SplitLines(text)) lines.push_back(AnsiToUtf8(line.text));
  return MessageCatalogue(std::move(lines));
}

std::optional<MessageCatalogue> MessageCatalogue::LoadFile(const std::string& path) {
  const std::optional<std::string> bytes = ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return Parse(*bytes);
}

const std::string& MessageCatalogue::Message(int n) const {
  static const std::string kNone;
  // Out-of-range numbers, negatives included, return a reference to one shared static empty
  // string, so the returned reference stays valid.
  return n >= 0 && static_cast<size_t>(n) < lines_.size() ? lines_[n] : kNone;
}

const std::string* MessageCatalogue::Referenced(std::string_view text) const {
  if (text.empty() || text.front() != '@') return nullptr;
  // "@12" gives 12; "@x" or a bare "@" gives 0, which the next line rejects.
  const int32_t n = StrToIntDef(text.substr(1), 0);
  if (n <= 0 || static_cast<size_t>(n) >= lines_.size()) return nullptr;
  return &lines_[n];
}

std::string MessageCatalogue::Localise(std::string_view text) const {
  const std::string* message = Referenced(text);
  return message ? *message : std::string(text);
}

}  // namespace talum
