#pragma once
// The format language engine: one per program. It owns what every run shares
// (character tables, global variables, the external functions, prepared format
// texts) and the entry points that load a format, run it on a record and finish
// its output. Runs started from inside a run (external functions) share it.
// Single-threaded: call it from one thread only.

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "format/format_host.h"
#include "format/format_tables.h"
#include "records/answer_list.h"

namespace talum {

class ExternalFunctions;
class FormatReader;
struct FormatRun;

class FormatEngine {
 public:
  explicit FormatEngine(FormatHost& host);
  ~FormatEngine();
  FormatEngine(const FormatEngine&) = delete;
  FormatEngine& operator=(const FormatEngine&) = delete;

  // Empty table arguments keep the defaults (see FormatTables).
  void SetFormatTables(std::string_view upper_table, const std::bitset<256>* alphabet);
  const FormatTables& tables() const { return tables_; }
  void SetExternalFunctions(ExternalFunctions* functions) { functions_ = functions; }
  ExternalFunctions* external_functions() const { return functions_; }
  // Numbered from 0; written by external functions, read by G selectors.
  std::vector<std::string>& global_variables() { return globals_; }
  FormatHost& host() { return host_; }

  // The entry points. Each returns the result code: 0, an error code of the
  // reader (the output then holds the text written up to the error), or the
  // server's return code when the format had to run there. The record may be
  // changed by external functions. Output lines are split at CR, LF or CR LF.
  //
  // Format lines: each cut at its first unquoted "/*", then joined.
  int FormatRecordByLines(AnswerList& record, std::string_view database, AnswerList& lines, AnswerList& output);
  // An inline format text (0x1A bytes count as commas).
  int FormatRecordByText(AnswerList& record, std::string_view database, std::string_view text, AnswerList& output);
  // A format file of the database ("name" or "name.ext").
  int FormatRecordByName(AnswerList& record, std::string_view database, std::string_view name, AnswerList& output);

  // The same runs with the output as one text, line ends as the format wrote them
  // (CR). A nested run leaves the double-bracket markup alone.
  int FormatText(AnswerList& record, std::string_view database, std::string_view text, std::string& output);
  int FormatNamed(AnswerList& record, std::string_view database, std::string_view name, std::string& output,
                  bool nested = false);

 private:
  struct Slot;

  int RunFormat(AnswerList& record, std::string_view database, const std::string* name, std::string_view text,
                std::string& output, bool nested);
  int RunOnServer(AnswerList& record, std::string_view database, const std::string* name, std::string_view text,
                  std::string& output);
  std::shared_ptr<const std::string> LoadNamed(std::string_view database, std::string_view name);

  FormatHost& host_;
  FormatTables tables_;
  ExternalFunctions* functions_ = nullptr;
  std::vector<std::string> globals_;
  std::vector<std::unique_ptr<Slot>> slots_;  // one per nesting level, reused
  int depth_ = 0;
  // Named formats as loaded; shared so that a run keeps its text while a nested
  // run empties the map.
  std::map<std::string, std::shared_ptr<const std::string>> prepared_;
  uint64_t prepared_generation_ = 0;
};

}  // namespace talum
