#pragma once
// The text of one e-mail message (RFC 5322 with MIME), as the SMTP client sends
// it: sender, recipient, subject, the body in its content type and character
// set, and attachments. Nothing here talks to a server (send_email.h does).
//
// Header values are the caller's: a sender name or subject beyond ASCII is
// passed as an encoded word (EncodedWord). Line breaks in them would start new
// header lines of the sender's choosing, so they become blanks.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

struct MailAttachment {
  std::string name;   // the file name shown to the recipient
  std::string bytes;
};

struct MailMessage {
  std::string from_name;
  std::string from_address;
  std::string to_name;
  std::string to_address;
  std::string subject;
  std::string content_type;  // "text/html", "application/msword" ...
  std::string charset;       // "utf-8", "Windows-1251" ...
  std::string body;          // bytes in that character set
  std::vector<MailAttachment> attachments;
};

std::string Base64(std::string_view bytes);
// "=?utf-8?B?" and the Base64 form of the UTF-8 text, then "?=" (RFC 2047).
std::string EncodedWord(std::string_view utf8);

// The whole message, lines ended by CR LF: the headers (with `date`, an RFC 5322
// date, and `boundary` for a message with attachments), then the body in Base64
// (so no line is too long and no byte is lost on the way).
std::string ComposeMail(const MailMessage& message, std::string_view date, std::string_view boundary);

// The date of now for the Date header: "Mon, 02 Jan 2026 15:04:05 +0000".
std::string MailDateNow();

}  // namespace talum
