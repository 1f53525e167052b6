#pragma once
// References to records in the national standard form (ГОСТ Р 7.0.100-2018),
// written by a format of the database on the server (GOSTREF.pft, so that a
// library adjusts the form without a new program): one line per record, for
// "Копировать ссылку" in the display and the brief list and for `talum cite`.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/exchange_engine.h"

namespace talum {

// The format the references are written by.
constexpr std::string_view kReferenceFormat = "@GOSTREF";

struct RecordReference {
  int32_t mfn = 0;
  std::string text;  // one line; empty for a record that is missing or deleted
};

// A formatted text as one reference line: its line breaks (bytes 31 and 30, CR,
// LF) and runs of blanks become single blanks, blanks at either end dropped.
std::string ReferenceLine(std::string_view served);

// Asks the server (command G, one request) for the references of `mfns`, in
// their order, by `format`. Returns the exchange result (1 success); with it
// `answer_code` holds the answer's return code (0, or the server's error) and
// `references` one entry per MFN the server answered.
int FetchReferences(ExchangeEngine& engine, std::string_view database, std::span<const int32_t> mfns,
                    std::string_view format, int& answer_code, std::vector<RecordReference>& references);

// The references joined for the clipboard: one a line, LF between them; the
// records without a reference are passed over.
std::string ReferencesText(const std::vector<RecordReference>& references);

}  // namespace talum
