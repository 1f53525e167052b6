/*
 * Builds an email message as text with CRLF line ends: headers, then either a single base64 body
 * or a multipart/mixed message whose first part is the body and whose further parts are base64
 * attachments. Header values pass through helpers that replace or drop line breaks. The base64
 * encoder is shared with the encoded-word form used for attachment names. MailDateNow gives a UTC
 * date for the caller to pass to ComposeMail.
 */
#include "output/mail_message.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace talum {
namespace {

constexpr std::string_view kBase64Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Base64 lines of the body are this long (RFC 2045 allows 76).
constexpr size_t kBase64LineLength = 76;

std::string HeaderValue(std::string_view text) {
  std::string value(text);
  for (char& c : value) {
    // A CR or LF would start a new header line, so each one becomes a space.
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

// An address in angle brackets; the characters that would end it are dropped.
std::string Address(std::string_view address) {
  std::string value;
  for (const char c : address) {
    // Angle brackets are dropped too, so the address cannot close its brackets early.
    if (c != '\r' && c != '\n' && c != '<' && c != '>') value += c;
  }
  return "<" + value + ">";
}

std::string Mailbox(std::string_view name, std::string_view address) {
  if (name.empty()) return Address(address);
  return HeaderValue(name) + " " + Address(address);
}

void AppendBase64Lines(std::string_view bytes, std::string& out) {
  const std::string encoded = Base64(bytes);
  for (size_t i = 0; i < encoded.size(); i += kBase64LineLength) {
    // append takes fewer than 76 characters at the end, and an empty body gives no lines.
    out.append(encoded, i, kBase64LineLength);
    out += "\r\n";
  }
}

std::string ContentTypeLine(const MailMessage& message) {
  std::string line = "Content-Type: " + HeaderValue(message.content_type);
  // The charset parameter is left out when it is empty.
  if (!message.charset.empty()) line += "; charset=\"" + HeaderValue(message.charset) + "\"";
  return line + "\r\n";
}

}  // namespace

std::string Base64(std::string_view bytes) {
  std::string out;
  // Four output characters for every three input bytes, rounded up.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Handles whole groups of three bytes; the last one or two bytes are handled below.
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Letters[(n >> 18) & 63];
    out += kBase64Letters[(n >> 12) & 63];
    out += kBase64Letters[(n >> 6) & 63];
    out += kBase64Letters[n & 63];
  }
  // One byte left over gives two letters and "==", and two bytes give three letters and "=": "M"
  // becomes "TQ==" and "Ma" becomes "TWE=".
  if (i < bytes.size()) {
    uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kBase64Letters[(n >> 18) & 63];
    out += kBase64Letters[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64Letters[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Puts the UTF-8 text in encoded-word form, so a file name outside ASCII fits in the header.
std::string EncodedWord(std::string_view utf8) { return "=?utf-8?B?" + Base64(utf8) + "?="; }

std::string ComposeMail(const MailMessage& message, std::string_view date, std::string_view boundary) {
  std::string mail;
  // The base64 body grows by a third, and the extra 1024 bytes leave room for the headers.
  mail.reserve(message.body.size() * 4 / 3 + 1024);
  mail += "Date: " + HeaderValue(date) + "\r\n";
  mail += "From: " + Mailbox(message.from_name, message.from_address) + "\r\n";
  mail += "To: " + Mailbox(message.to_name, message.to_address) + "\r\n";
  mail += "Subject: " + HeaderValue(message.subject) + "\r\n";
  mail += "MIME-Version: 1.0\r\n";
  if (message.attachments.empty()) {
    mail += ContentTypeLine(message);
    mail += "Content-Transfer-Encoding: base64\r\n\r\n";
    AppendBase64Lines(message.body, mail);
    return mail;
  }
  const std::string mark = HeaderValue(boundary);
  mail += "Content-Type: multipart/mixed; boundary=\"" + mark + "\"\r\n\r\n";
  // Each part starts with "--" and the boundary, on a line of its own.
  mail += "--" + mark + "\r\n";
  mail += ContentTypeLine(message);
  mail += "Content-Transfer-Encoding: base64\r\n\r\n";
  AppendBase64Lines(message.body, mail);
  for (const MailAttachment& attachment : message.attachments) {
    mail += "--" + mark + "\r\n";
    mail += "Content-Type: application/octet-stream\r\n";
    mail += "Content-Transfer-Encoding: base64\r\n";
    mail += "Content-Disposition: attachment; filename=\"" + EncodedWord(attachment.name) + "\"\r\n\r\n";
    AppendBase64Lines(attachment.bytes, mail);
  }
  // The closing delimiter adds "--" after the boundary and ends the last part.
  mail += "--" + mark + "--\r\n";
  return mail;
}

std::string MailDateNow() {
  // Names of the C locale whatever the program's locale is.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the fields in UTC, which matches the fixed "+0000" zone in the text.
  gmtime_r(&now, &utc);
  char text[64];
  // The modulo keeps both table indexes in range, and tm_year counts from 1900.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday % 7], utc.tm_mday,
                kMonths[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace talum
