#pragma once
// What the server needs from the format language: run a format on a record of a
// database and get its text. The command handlers and the indexing reach the format
// engine only through this interface.

#include <memory>
#include <string>
#include <string_view>

#include "net/return_codes.h"
#include "records/answer_list.h"

namespace talum {

class RecordFormatter {
 public:
  virtual ~RecordFormatter() = default;
  // Runs `format` on rec (a record list) of `database`. Returns 0 and the output in
  // out, or a negative code (the format's error) with out undefined.
  virtual int Format(std::string_view database, const AnswerList& rec, std::string_view format,
                     std::string& out) = 0;
  // Runs on rec the format that the database's format-selection table, the file
  // `table_file` of the database, chooses for it (format/format_selection.h): what
  // the bare format "@" asks. A record for which the table chooses no format gets
  // an empty text. Returns as Format; -5 from a formatter that cannot choose.
  virtual int FormatChosen(std::string_view /*database*/, const AnswerList& /*rec*/,
                           std::string_view /*table_file*/, std::string& out) {
    out.clear();
    return kCodeFormatFailed;
  }
  // A formatter for the formats of one request (or one import), used from one
  // thread while it lives. What the formats of earlier requests left behind (global
  // variables, counters, files read before they were edited) does not reach it;
  // the formats of this request share what they leave. Null when this formatter
  // keeps nothing between runs: the caller then uses this one.
  virtual std::unique_ptr<RecordFormatter> BeginRequest() { return nullptr; }
};

// The formatter of one request: begins the request with `formatter` at its first
// format run and ends it when it goes, so that requests that run no format cost
// nothing.
class RequestFormatter final : public RecordFormatter {
 public:
  explicit RequestFormatter(RecordFormatter& formatter) : formatter_(formatter) {}
  int Format(std::string_view database, const AnswerList& rec, std::string_view format,
             std::string& out) override {
    return Begun().Format(database, rec, format, out);
  }
  int FormatChosen(std::string_view database, const AnswerList& rec, std::string_view table_file,
                   std::string& out) override {
    return Begun().FormatChosen(database, rec, table_file, out);
  }

 private:
  RecordFormatter& Begun() {
    if (!begun_) {
      request_ = formatter_.BeginRequest();
      begun_ = true;
    }
    return request_ ? *request_ : formatter_;
  }

  RecordFormatter& formatter_;
  std::unique_ptr<RecordFormatter> request_;
  bool begun_ = false;
};

}  // namespace talum
