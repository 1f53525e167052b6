#pragma once
// The format engine's host on the client side: server files come through the
// resource cache (command L, fetched once per run), and a format that needs the
// server runs there with command G on the record sent whole.

#include <string>
#include <string_view>

#include "format/format_host.h"
#include "net/exchange_engine.h"
#include "net/server_resources.h"

namespace talum {

class ClientFormatHost : public FormatHost {
 public:
  ClientFormatHost(ExchangeEngine& engine, ServerResources& resources) : engine_(engine), resources_(resources) {}

  // Lines joined by LF; empty when the file is missing or the fetch failed.
  std::string_view GetServerText(int path_code, std::string_view database, std::string_view file_name) override;
  int FormatVirtualRecord(std::string_view database, std::string_view format, const AnswerList& record,
                          AnswerList& answer) override;

 private:
  ExchangeEngine& engine_;
  ServerResources& resources_;
  AnswerList lines_;
  std::string text_;  // the text of the last call
};

}  // namespace talum
