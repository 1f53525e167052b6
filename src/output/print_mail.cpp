#include "output/print_mail.h"

#include "output/mail_message.h"

namespace talum {

void FillPrintMail(TSendEmail& mail, const IniStore& profile, std::string_view address, std::string_view subject,
                   PrintKind kind, std::string body) {
  mail.Host = Read(profile, profile::kMailHost);
  const std::string from = Read(profile, profile::kMailFrom);
  const std::string from_address = Read(profile, profile::kMailFromAdress);
  mail.FromName = EncodedWord(from);
  mail.FromAddres = from_address.empty() ? from : from_address;
  mail.User = Read(profile, profile::kMailUser);
  mail.Password = Read(profile, profile::kMailPassword);
  mail.cc = std::string(address);
  mail.DestName.clear();
  mail.Subject = EncodedWord(subject);
  mail.ContentType = kind == PrintKind::kRtf ? "application/msword" : "text/html";
  mail.CharSet = kind == PrintKind::kRtf ? "Windows-1251" : "utf-8";
  mail.Text.assign(1, std::move(body));
  mail.Attachment.clear();
}

}  // namespace talum
