#pragma once
// Numbers and markers of the wire protocol shared by the engine, the commands and
// the transports.

#include <cstddef>
#include <string_view>

#include "net/return_codes.h"

namespace talum {

// Results of an exchange and of every command function.
constexpr int kExchangeOk = 1;
constexpr int kExchangeFailed = 2;
constexpr int kBusy = 7;  // another exchange is in progress; nothing was sent

constexpr std::string_view kBinaryMarker = "TALUM_BINARY_DATA";
constexpr std::string_view kGatewayEndMarker = "TALUM_END_REQUEST";
constexpr std::string_view kGatewayStartMarker = "TALUM_START_REQUEST";

// Lines of every answer before the command's result lines.
constexpr size_t kAnswerHeaderLines = 10;
// Lines of every request before the command's parameter lines.
constexpr size_t kRequestHeaderLines = 9;

constexpr int kDefaultPort = 6666;
constexpr size_t kReadChunk = 32000;
constexpr int kSilentRetries = 5;

}  // namespace talum
