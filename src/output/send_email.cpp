/*
 * Sends one message through libcurl's SMTP client. Send copies the properties into a MailMessage,
 * reads each attachment from disk, composes the message text with a fixed boundary and uploads it
 * to the server named by Host and Port. libcurl pulls the text through ReadUpload, which hands out
 * successive slices of the composed string. A failure leaves its text in error, which goes to
 * OnError. AfterSend then receives whether the server took the message.
 */
#include "output/send_email.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "output/mail_message.h"
#include "station/read_file.h"

namespace talum {
namespace {

struct Upload {
  std::string_view text;
  size_t sent = 0;
};

// libcurl calls this repeatedly, and each call copies at most size*count bytes and advances sent;
// once the text is used up n is 0, which ends the upload.
size_t ReadUpload(char* buffer, size_t size, size_t count, void* data) {
  auto* upload = static_cast<Upload*>(data);
  const size_t n = std::min(size * count, upload->text.size() - upload->sent);
  std::memcpy(buffer, upload->text.data() + upload->sent, n);
  upload->sent += n;
  return n;
}

// curl_global_init must run before any handle is made; call_once runs it on the first Send only,
// even when Send is called from several threads.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A boundary that no Base64 line can contain ("=" never starts one).
constexpr std::string_view kBoundary = "=_talum_part_boundary_";

}  // namespace

bool TSendEmail::Send() {
  std::string error;
  MailMessage message;
  message.from_name = FromName;
  message.from_address = FromAddres;
  message.to_name = DestName;
  message.to_address = cc;
  message.subject = Subject;
  message.content_type = ContentType;
  message.charset = CharSet;
  // Lines are joined with CR LF between them and none after the last: {"a","b"} gives "a\r\nb".
  for (size_t i = 0; i < Text.size(); ++i) {
    if (i > 0) message.body += "\r\n";
    message.body += Text[i];
  }
  for (const std::string& file : Attachment) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    // The first unreadable file stops the loop, and because error is then set no connection is
    // made.
    if (!bytes) {
      error = "cannot read the attachment " + file;
      break;
    }
    message.attachments.push_back({std::filesystem::path(file).filename().string(), *bytes});
  }

  bool sent = false;
  if (error.empty()) {
    InitCurlOnce();
    const std::string mail = ComposeMail(message, MailDateNow(), kBoundary);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    char curl_error[CURL_ERROR_SIZE] = {};
    // The recipient address in angle brackets is the only envelope recipient.
    curl_slist* recipients = curl_slist_append(nullptr, ("<" + cc + ">").c_str());
    if (!curl || !recipients) {
      error = "the mail library could not start";
    } else {
      CURL* c = curl.get();
      const std::string url = "smtp://" + Host + ":" + std::to_string(Port);
      const std::string from = "<" + FromAddres + ">";
      Upload upload{mail};
      curl_easy_setopt(c, CURLOPT_URL, url.c_str());
      curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
      curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
      curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
      curl_easy_setopt(c, CURLOPT_READDATA, &upload);
      curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mail.size()));
      curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
      // A transfer that stays below 1 byte per second for kStallSeconds is aborted.
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
      // Keeps libcurl from using signals for its timeouts.
      curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(c, CURLOPT_ERRORBUFFER, curl_error);
      // Without log-in libcurl sends no AUTH at all.
      if (Autentification) {
        curl_easy_setopt(c, CURLOPT_USERNAME, User.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, Password.c_str());
      }
      const CURLcode result = curl_easy_perform(c);
      if (result == CURLE_OK) {
        sent = true;
      } else {
        // libcurl's detailed message is preferred when it filled the buffer; otherwise the generic
        // text for the result code is used.
        error = curl_error[0] != '\0' ? curl_error : curl_easy_strerror(result);
      }
    }
    // The list is freed whether or not the transfer ran.
    curl_slist_free_all(recipients);
  }
  if (!sent && OnError) OnError(error);
  if (AfterSend) AfterSend(sent);
  return sent;
}

}  // namespace talum
