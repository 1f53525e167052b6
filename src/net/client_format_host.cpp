/*
 * Serves the format engine's host calls: GetServerText fetches a server file through the resource
 * cache and joins its lines, each followed by LF, into text_, returned as a view valid until the
 * next call; FormatVirtualRecord hands the record to command G.
 */
#include "net/client_format_host.h"

#include "net/commands.h"
#include "net/protocol.h"

namespace talum {

std::string_view ClientFormatHost::GetServerText(int path_code, std::string_view database,
                                                 std::string_view file_name) {
  text_.clear();
  if (resources_.GetServerText(path_code, database, file_name, lines_) != kExchangeOk) return text_;
  for (const TaggedLine& line : lines_) {
    text_ += line.text;
    text_ += '\n';
  }
  return text_;
}

int ClientFormatHost::FormatVirtualRecord(std::string_view database, std::string_view format,
                                          const AnswerList& record, AnswerList& answer) {
  return talum::FormatVirtualRecord(engine_, database, format, record, answer);
}

}  // namespace talum
