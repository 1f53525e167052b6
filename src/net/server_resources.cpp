/*
 * Serves server files through the resource cache. The path code, database and file name make an
 * address whose key is looked up first, and only a miss calls the reading commands through the
 * engine. Texts are cached as their lines joined with CR LF, and binaries as a copy of the
 * engine's binary result. A single text fetch asks the user whether to try again when the engine
 * reports its own failure code. A group fetch requests every missing file in one exchange and
 * shows one notice when it fails.
 */
#include "net/server_resources.h"

#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

std::string JoinCrLf(const AnswerList& lines) {
  size_t size = 0;
  for (const TaggedLine& line : lines) size += line.text.size() + 2;
  std::string text;
  text.reserve(size);
  for (const TaggedLine& line : lines) {
    text += line.text;
    text += "\r\n";
  }
  return text;
}

std::string Address(int path_code, std::string_view database, std::string_view file_name) {
  std::string address = std::to_string(path_code);
  address += '.';
  address += database;
  address += '.';
  address += file_name;
  return address;
}

// The engine's own failure: one line holding a negative number.
bool IsEngineFailure(const AnswerList& lines) {
  // StrToIntDef with default 0 makes a non-numeric line count as no failure.
  return lines.size() == 1 && StrToIntDef(lines[0].text, 0) < 0;
}

}  // namespace

int ServerResources::GetServerText(int path_code, std::string_view database,
                                   std::string_view file_name, AnswerList& lines) {
  // Cleared first, so the caller never sees stale lines, even when the fetch fails.
  lines.clear();
  const std::string key = ResourceCache::Key(Address(path_code, database, file_name));
  if (const std::string* cached = cache_.FindText(key)) {
    // The cached CR LF block is split back into lines, so a hit costs no exchange.
    SplitLinesInto(*cached, lines);
    return kExchangeOk;
  }
  return FetchText(key, path_code, database, file_name, lines);
}

int ServerResources::GetServerTextBlock(int path_code, std::string_view database,
                                        std::string_view file_name, const std::string*& text) {
  const std::string key = ResourceCache::Key(Address(path_code, database, file_name));
  // Hands out a pointer into the cache rather than a copy.
  text = cache_.FindText(key);
  if (text) return kExchangeOk;
  AnswerList lines;
  const int result = FetchText(key, path_code, database, file_name, lines);
  // After a successful fetch the pointer is looked up again in the cache; on failure it stays
  // null.
  if (result == kExchangeOk) text = cache_.FindText(key);
  return result;
}

// Fetches a file that is not cached yet, asking whether to try again when the
// engine gave up on it, and caches it under `key`.
int ServerResources::FetchText(const std::string& key, int path_code, std::string_view database,
                               std::string_view file_name, AnswerList& lines) {
  int result;
  for (;;) {
    result = ReadServerFile(engine_, path_code, database, file_name, lines);
    // The loop ends on success, or on a failure that is not a single negative line, such as the
    // empty list of a declined connection retry.
    if (result != kExchangeFailed || !IsEngineFailure(lines)) break;
    // The code is copied because the list is cleared before the question uses it.
    const std::string code = lines[0].text;
    lines.clear();
    std::string question = "Ошибка при получении ресурса (";
    question += code;
    question += "). Повторить?";
    if (!prompt_.AskYesNo(kAttentionCaption, question, PromptIcon::kQuestion)) {
      return kExchangeFailed;
    }
  }
  // Nothing is cached on failure, so the next request tries the server again.
  if (result != kExchangeOk) {
    lines.clear();
    return result;
  }
  // A file of one empty line is as empty as one of no line, cached or not.
  if (lines.size() == 1 && lines[0].text.empty()) lines.clear();
  // An empty file is cached as an empty block, so later lookups hit the cache instead of fetching
  // again.
  cache_.StoreText(key, JoinCrLf(lines));
  return kExchangeOk;
}

int ServerResources::GetServerBinary(int path_code, std::string_view database,
                                     std::string_view file_name, AnswerList& answer,
                                     const std::string*& bytes) {
  bytes = nullptr;
  const std::string key = ResourceCache::Key(Address(path_code, database, file_name));
  if ((bytes = cache_.FindBinary(key))) return kExchangeOk;
  const int result = ReadServerBinaryFile(engine_, path_code, database, file_name, answer);
  // The binary result is valid only until the next exchange, so it is copied into the cache at
  // once.
  if (result == kExchangeOk) bytes = &cache_.StoreBinary(key, engine_.BinaryResult());
  return result;
}

// On return file_addresses and texts run in parallel: cached files come first in their original
// order, then fetched ones in request order, and entries with empty text are dropped from both.
int ServerResources::GetServerTexts(AnswerList& file_addresses, AnswerList& texts) {
  texts.clear();
  AnswerList missing;
  AnswerList kept;
  for (TaggedLine& file_address : file_addresses) {
    std::string key = ResourceCache::Key(file_address.text);
    if (const std::string* cached = cache_.FindText(key)) {
      // The cached block is re-encoded into the same one-line form as the server's group answer.
      texts.push_back({EncodeLineBreaks(*cached), 0});
      kept.push_back(std::move(file_address));
    } else {
      // The missing list holds keys rather than the given addresses, so fetched files come back
      // under their keys.
      missing.push_back({std::move(key), 0});
    }
  }
  file_addresses = std::move(kept);

  int result = kExchangeOk;
  if (!missing.empty()) {
    AnswerList answer;
    result = ReadServerFiles(engine_, missing, answer);
    // A count mismatch keeps no fetched file and leaves the result as the command returned it.
    if (result == kExchangeOk && answer.size() == missing.size()) {
      for (size_t i = 0; i < missing.size(); ++i) {
        // Decoding, splitting and rejoining with CR LF stores the same form as a single fetch.
        cache_.StoreText(missing[i].text, JoinCrLf(SplitLines(DecodeLineBreaks(answer[i].text))));
        file_addresses.push_back(std::move(missing[i]));
        texts.push_back(std::move(answer[i]));
      }
    }
  }

  // Walking backwards keeps erasures from shifting the indices still to visit.
  for (size_t i = texts.size(); i-- > 0;) {
    if (texts[i].text.empty()) {
      texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(i));
      file_addresses.erase(file_addresses.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (result != kExchangeOk) {
    prompt_.Tell(kAttentionCaption, "Ошибка при групповом получении ресурсов", PromptIcon::kExclamation);
  }
  return result;
}

std::optional<AnswerList> GroupFileLines(const AnswerList& file_addresses, const AnswerList& texts,
                                         std::string_view address) {
  // Keys are compared, so case and the "@" of an address do not matter; the first match wins, and
  // nullopt means no such file.
  const std::string key = ResourceCache::Key(address);
  for (size_t i = 0; i < file_addresses.size() && i < texts.size(); ++i) {
    if (ResourceCache::Key(file_addresses[i].text) == key) return SplitLines(DecodeLineBreaks(texts[i].text));
  }
  return std::nullopt;
}

}  // namespace talum
