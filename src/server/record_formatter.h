#pragma once
// What the server needs from the format language: run a format on a record of a
// database and get its text. The command handlers and the indexing reach the format
// engine only through this interface.

#include <string>
#include <string_view>

#include "records/answer_list.h"

namespace talum {

constexpr int kCodeFormatFailed = -5;

class RecordFormatter {
 public:
  virtual ~RecordFormatter() = default;
  // Runs `format` on rec (a record list) of `database`. Returns 0 and the output in
  // out, or a negative code (the format's error) with out undefined.
  virtual int Format(std::string_view database, const AnswerList& rec, std::string_view format,
                     std::string& out) = 0;
};

}  // namespace talum
