#pragma once
// Server files (menus, formats, worksheets, INI texts, pictures) fetched with
// command L through the resource cache; a failed single fetch asks whether to
// try again, a group fetch brings several files in one exchange.

#include <optional>
#include <string>
#include <string_view>

#include "net/exchange_engine.h"
#include "net/prompt.h"
#include "net/resource_cache.h"
#include "records/answer_list.h"

namespace talum {

class ServerResources {
 public:
  ServerResources(ExchangeEngine& engine, Prompt& prompt) : engine_(engine), prompt_(prompt) {}

  // The file as lines (a missing or empty file gives no lines); 1 on success,
  // otherwise the failure with an empty list.
  int GetServerText(int path_code, std::string_view database, std::string_view file_name,
                    AnswerList& lines);
  // The same file as the cache holds it: its lines each ended by CR LF (empty for
  // a missing or empty file). `text` points into the cache (valid until
  // ClearServerCache); on a failure it is null.
  int GetServerTextBlock(int path_code, std::string_view database, std::string_view file_name,
                         const std::string*& text);
  // The bytes of a binary file; `bytes` points into the cache (valid until
  // ClearServerCache). Other results come back as the command gave them.
  int GetServerBinary(int path_code, std::string_view database, std::string_view file_name,
                      AnswerList& answer, const std::string*& bytes);
  // Several files ("path.database.file" each) in one exchange. On return
  // address k goes with text k (one-line form): the cached ones first, then
  // those fetched; empty files and files that could not be fetched are dropped.
  int GetServerTexts(AnswerList& file_addresses, AnswerList& texts);
  // Forgets every cached file.
  void ClearServerCache() { cache_.Clear(); }
  // Changes at every ClearServerCache.
  uint64_t CacheGeneration() const { return cache_.Generation(); }

 private:
  int FetchText(const std::string& key, int path_code, std::string_view database,
                std::string_view file_name, AnswerList& lines);

  ExchangeEngine& engine_;
  Prompt& prompt_;
  ResourceCache cache_;
};

// After GetServerTexts: the lines of the file `address` ("path.database.file"),
// found by its cache key since the answer comes back in its own order; empty when
// the file was dropped (empty or not fetched).
std::optional<AnswerList> GroupFileLines(const AnswerList& file_addresses, const AnswerList& texts,
                                         std::string_view address);

}  // namespace talum
