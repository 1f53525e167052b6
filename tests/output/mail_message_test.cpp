// The e-mail message as the SMTP client sends it: encoded words, the body in
// Base64, attachments, and header values that cannot add header lines.
#include "output/mail_message.h"

#include <gtest/gtest.h>

#include "output/print_mail.h"

namespace talum {
namespace {

TEST(MailMessageTest, Base64AndEncodedWords) {
  struct Case {
    std::string_view bytes, base64;
  };
  // The cases cover every padding length: one byte gives two characters and "==", two give three
  // and "=", three give four with none. The last case holds a zero byte, so its string_view is
  // built with an explicit length of 3 and does not stop at the NUL.
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foobar", "Zm9vYmFy"}, Case{std::string_view("\xff\xfe\x00", 3), "//4A"}}) {
    EXPECT_EQ(Base64(c.bytes), c.base64) << c.bytes;
  }
  // The four Cyrillic letters are eight UTF-8 bytes. Eight bytes make twelve Base64 characters
  // with one "=", and the word wraps them in "=?utf-8?B?" and "?=".
  EXPECT_EQ(EncodedWord("Тема"), "=?utf-8?B?0KLQtdC80LA=?=");
}

TEST(MailMessageTest, OnePartMessageWithItsHeadersAndTheBodyInBase64Lines) {
  MailMessage message;
  message.from_name = EncodedWord("Библиотека");
  message.from_address = "library@example.org";
  message.to_address = "reader@example.org";
  // The CR LF would start a Bcc header line. The expected text shows each of the two characters
  // turned into a space, so "Bcc:" stays inside the Subject value.
  message.subject = "List\r\nBcc: victim@example.org";
  message.content_type = "text/html";
  message.charset = "utf-8";
  message.body = std::string(100, 'x');
  // Passing the date and the boundary in keeps the output fixed. This one-part message never
  // writes the boundary "b".
  const std::string mail = ComposeMail(message, "Thu, 01 Jan 2026 00:00:00 +0000", "b");
  // The 100-byte body is cut at 57 bytes a line, since 57 bytes are 76 Base64 characters. That
  // gives one line of 57 bytes and one of 43, each ended by CR LF. A To header without a name is
  // just the address in angle brackets.
  EXPECT_EQ(mail,
            "Date: Thu, 01 Jan 2026 00:00:00 +0000\r\n"
            "From: =?utf-8?B?0JHQuNCx0LvQuNC+0YLQtdC60LA=?= <library@example.org>\r\n"
            "To: <reader@example.org>\r\n"
            "Subject: List  Bcc: victim@example.org\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/html; charset=\"utf-8\"\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\n" +
                Base64(std::string(57, 'x')) + "\r\n" + Base64(std::string(43, 'x')) + "\r\n");
}

TEST(MailMessageTest, AttachmentsMakeAMultipartMessage) {
  MailMessage message;
  message.from_address = "a@b";
  // The ">" would close the angle brackets early and the CR LF would begin an "X" header line.
  message.to_address = "c@d>\r\nX: y";
  message.content_type = "application/msword";
  message.charset = "Windows-1251";
  message.body = "{\\rtf1}";
  message.attachments.push_back({"список.txt", "data"});
  const std::string mail = ComposeMail(message, "now", "BOUND");
  // What would end the address or the line is dropped.
  EXPECT_NE(mail.find("To: <c@dX: y>\r\n"), std::string::npos) << mail;
  // With an attachment the top Content-Type is multipart/mixed with the given boundary. The first
  // part is the body with its own type, charset and Base64 lines, and the next boundary line opens
  // the attachment's part.
  EXPECT_NE(mail.find("Content-Type: multipart/mixed; boundary=\"BOUND\"\r\n\r\n--BOUND\r\n"
                      "Content-Type: application/msword; charset=\"Windows-1251\"\r\n"
                      "Content-Transfer-Encoding: base64\r\n\r\n" +
                      Base64("{\\rtf1}") + "\r\n--BOUND\r\n"),
            std::string::npos)
      << mail;
  // The attachment's file name goes in as an encoded word and its content "data" as Base64. The
  // final boundary line carries the trailing "--".
  EXPECT_NE(mail.find("filename=\"" + EncodedWord("список.txt") + "\"\r\n\r\nZGF0YQ==\r\n--BOUND--\r\n"),
            std::string::npos);
}

TEST(MailMessageTest, ThePrintDialogFillsTheMessageFromTheProfile) {
  const IniStore profile = IniStore::Parse(
      "[MAIN]\nMAILHOST=mail.example.org\nMAILFROM=\xc1\xe8\xe1\xeb\xe8\xee\xf2\xe5\xea\xe0\nMAILUSER=u\n");
  TSendEmail mail;
  FillPrintMail(mail, profile, "reader@example.org", "Список", PrintKind::kRtf, "{\\rtf1}");
  EXPECT_EQ(mail.Host, "mail.example.org");
  EXPECT_EQ(mail.Port, 25);
  EXPECT_EQ(mail.FromName, EncodedWord("Библиотека"));
  // Without MAILFROMADRESS the sender's address is the MAILFROM text.
  EXPECT_EQ(mail.FromAddres, "Библиотека");
  EXPECT_EQ(mail.Subject, EncodedWord("Список"));
  EXPECT_EQ(mail.ContentType, "application/msword");
  EXPECT_EQ(mail.CharSet, "Windows-1251");
  EXPECT_FALSE(mail.Autentification);
  FillPrintMail(mail, profile, "reader@example.org", "", PrintKind::kHtml, "<b>x</b>");
  EXPECT_EQ(mail.ContentType, "text/html");
  EXPECT_EQ(mail.CharSet, "utf-8");
  EXPECT_EQ(mail.Text, std::vector<std::string>{"<b>x</b>"});
}

TEST(MailMessageTest, TheMailServerMayNameItsPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  for (const Case& c : {Case{"mail.example.org", true, "mail.example.org", 25}, Case{"127.0.0.1:2525", true, "127.0.0.1", 2525},
                        Case{"host:0", false, "host", 25}, Case{"host:70000", false, "host", 25},
                        Case{"host:x", false, "host", 25}, Case{":25", false, "", 25}, Case{"", false, "", 25}}) {
    std::string host;
    int port = 25;
    EXPECT_EQ(SplitMailServer(c.text, host, port), c.ok) << c.text;
    EXPECT_EQ(host, c.host) << c.text;
    EXPECT_EQ(port, c.port) << c.text;
  }
  TSendEmail mail;
  FillPrintMail(mail, IniStore::Parse("[MAIN]\nMAILHOST=127.0.0.1:2525\n"), "a@b", "", PrintKind::kHtml, "");
  EXPECT_EQ(mail.Host, "127.0.0.1");
  EXPECT_EQ(mail.Port, 2525);
}

}  // namespace
}  // namespace talum
