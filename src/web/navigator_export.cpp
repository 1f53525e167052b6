/*
 * Works out which records a navigator export covers and writes each one. ExportRange turns the
 * request's MFN bounds into a clamped list, TextExportRecord writes one record in the text form,
 * and FullTextSources collects each field occurrence's download address or server file.
 * DownloadFile fetches an address with libcurl. The only shared state is libcurl's one-time global
 * setup.
 */
#include "web/navigator_export.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "records/record.h"
#include "web/navigator_guard.h"

namespace talum {

std::vector<int> ExportRange(int from, int to, int highest_mfn) {
  // Either bound stands for the other when that one is 0 or less: from 7, to 0 gives just MFN 7,
  // and from 10, to 2 is swapped to 2 .. 10.
  if (from <= 0 && to <= 0) return {};
  if (from <= 0) from = to;
  if (to <= 0) to = from;
  if (from > to) std::swap(from, to);
  from = std::max(from, 1);
  // The end is capped by the highest MFN and by kMaxExportRange records from the start. A start
  // past the highest MFN, such as 5 with highest 3, leaves the list empty.
  to = std::min({to, highest_mfn, from + kMaxExportRange - 1});
  std::vector<int> mfns;
  for (int mfn = from; mfn <= to; ++mfn) mfns.push_back(mfn);
  return mfns;
}

std::string TextExportRecord(const AnswerList& record) {
  std::string text;
  // Entries before index 3 are not written; each later entry becomes one line.
  for (size_t i = 3; i < record.size(); ++i)
    text += "#" + std::to_string(record[i].tag) + ": " + record[i].text + "\r\n";
  return text + "*****\r\n";
}

std::vector<FullTextSource> FullTextSources(const AnswerList& record, int tag) {
  std::vector<FullTextSource> sources;
  for (int n = 1;; ++n) {
    const int field = RecFindField(record, tag, n);
    if (field < 0) break;
    const std::string value = RecFieldValue(record, field);
    const std::string address = SubfieldValue(value, 'I');
    if (!address.empty()) {
      if (const std::optional<std::string> name = DownloadFileName(address)) sources.push_back({address, {}, *name});
      continue;
    }
    if (const std::optional<std::string> name = BareFileName(SubfieldValue(value, 'A')))
      sources.push_back({{}, *name, *name});
  }
  return sources;
}

namespace {

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

}  // namespace

bool DownloadFile(const std::string& address, const std::string& path) {
  if (!DownloadFileName(address)) return false;
  static std::once_flag once;
  // libcurl's global setup runs once per process, whichever thread calls first.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return false;
  // The file is created or truncated before the transfer, so it exists even when the download
  // fails.
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
  // Redirects stay on http and https: a full text may not lead to a local file.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, file.get());
  return curl_easy_perform(curl.get()) == CURLE_OK;
}

}  // namespace talum
