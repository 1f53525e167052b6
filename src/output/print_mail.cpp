/*
 * Parses the profile's mail server setting and fills an outgoing message from the profile, the
 * dialog's address and subject, and the print document.
 */
#include "output/print_mail.h"

#include "output/mail_message.h"
#include "records/numbers.h"

namespace talum {

bool SplitMailServer(std::string_view text, std::string& host, int& port) {
  // The last colon splits the text: "smtp:587" gives host "smtp" and port 587. The host is written
  // even when the port then fails.
  const size_t colon = text.rfind(':');
  host = std::string(text.substr(0, colon));
  if (colon == std::string_view::npos) return !host.empty();
  const auto number = ParseInt(text.substr(colon + 1));
  if (!number || *number < 1 || *number > 65535) return false;
  port = *number;
  return !host.empty();
}

void FillPrintMail(TSendEmail& mail, const IniStore& profile, std::string_view address, std::string_view subject,
                   PrintKind kind, std::string body) {
  const std::string server = Read(profile, profile::kMailHost);
  // On failure the whole setting becomes the host and the port stays as it was, so "smtp:0" is
  // kept as host "smtp:0".
  if (!SplitMailServer(server, mail.Host, mail.Port)) mail.Host = server;
  const std::string from = Read(profile, profile::kMailFrom);
  const std::string from_address = Read(profile, profile::kMailFromAdress);
  mail.FromName = EncodedWord(from);
  mail.FromAddres = from_address.empty() ? from : from_address;
  mail.User = Read(profile, profile::kMailUser);
  mail.Password = Read(profile, profile::kMailPassword);
  // The recipient goes into cc, with no destination name.
  mail.cc = std::string(address);
  mail.DestName.clear();
  mail.Subject = EncodedWord(subject);
  mail.ContentType = kind == PrintKind::kRtf ? "application/msword" : "text/html";
  mail.CharSet = kind == PrintKind::kRtf ? "Windows-1251" : "utf-8";
  mail.Text.assign(1, std::move(body));
  mail.Attachment.clear();
}

}  // namespace talum
