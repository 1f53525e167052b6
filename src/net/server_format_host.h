#pragma once
// The format engine's host on the workstation side: format files come from the
// server through the resource cache (each file crosses the network once per run),
// and a format the client cannot run goes to the server with command G
// (FormatVirtualRecord).

#include <cstdint>
#include <string_view>

#include "format/format_host.h"
#include "net/exchange_engine.h"
#include "net/server_resources.h"
#include "records/answer_list.h"

namespace talum {

class ServerFormatHost : public FormatHost {
 public:
  ServerFormatHost(ExchangeEngine& engine, ServerResources& resources)
      : engine_(engine), resources_(resources) {}

  // The file as the resource cache holds it (lines ended by CR LF); empty when it
  // is missing or could not be fetched. The view stays valid until the cache is
  // cleared.
  std::string_view GetServerText(int path_code, std::string_view database, std::string_view file_name) override;
  // Command G with the record sent whole; the answer as received.
  int FormatVirtualRecord(std::string_view database, std::string_view format, const AnswerList& record,
                          AnswerList& answer) override;
  // Commands H and I, for the next-number proposal of the external functions.
  int ReadTerms(std::string_view database, std::string_view start, int count, AnswerList& answer) override;
  int ReadPostings(std::string_view database, std::string_view term, int first, int second,
                   AnswerList& answer) override;
  // Follows the clearings of the resource cache, and moves on after a file could
  // not be fetched: the empty text given then is not the file, and a format
  // prepared from it must not be kept.
  uint64_t TextGeneration() const override { return resources_.CacheGeneration() + failed_fetches_; }

  // Exchanges that failed: files that could not be fetched and formats that could
  // not be sent to the server or whose answer did not arrive. A record that cannot
  // be sent at all (a line break in a value) is not counted: nothing was tried.
  int failed_exchanges() const { return failed_fetches_ + failed_formats_; }

 private:
  ExchangeEngine& engine_;
  ServerResources& resources_;
  int failed_fetches_ = 0;
  int failed_formats_ = 0;
};

}  // namespace talum
