/*
 * Answers the format engine's needs from the server. Texts come from ServerResources; the other
 * requests pass straight to the command functions with this host's engine. It counts failed file
 * fetches and failed formats: failed_exchanges reports their sum, and TextGeneration adds the
 * fetch count to the cache's generation.
 */
#include "net/server_format_host.h"

#include "net/commands.h"
#include "net/protocol.h"
#include "records/record.h"

namespace talum {

std::string_view ServerFormatHost::GetServerText(int path_code, std::string_view database,
                                                 std::string_view file_name) {
  const std::string* text = nullptr;
  // Both a failed fetch and a null pointer count as failures and give an empty view.
  if (resources_.GetServerTextBlock(path_code, database, file_name, text) != kExchangeOk || !text) {
    ++failed_fetches_;
    return {};
  }
  return *text;
}

int ServerFormatHost::FormatVirtualRecord(std::string_view database, std::string_view format,
                                          const AnswerList& record, AnswerList& answer) {
  const int result = talum::FormatVirtualRecord(engine_, database, format, record, answer);
  // A record whose wire line is empty counts no failure.
  if (result == kExchangeFailed && !RecToWireLine(record).empty()) ++failed_formats_;
  return result;
}

int ServerFormatHost::ReadTerms(std::string_view database, std::string_view start, int count, AnswerList& answer) {
  return talum::ReadTerms(engine_, database, start, count, answer);
}

int ServerFormatHost::ReadPostings(std::string_view database, std::string_view term, int first, int second,
                                   AnswerList& answer) {
  // The second number goes last, as the command function takes it.
  return talum::ReadPostings(engine_, database, term, first, answer, second);
}

}  // namespace talum
