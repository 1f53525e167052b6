#pragma once
// `TSendEmail`: one e-mail message handed to libcurl's SMTP client. The caller
// fills the properties and calls Send; errors never escape: Send answers false
// and OnError receives the error's text; AfterSend receives the outcome.

#include <functional>
#include <string>
#include <vector>

namespace talum {

class TSendEmail {
 public:
  // The longest wait for the server's connection, and the longest the server may
  // go without taking or giving a byte once connected.
  static constexpr long kConnectTimeoutMs = 30000;
  static constexpr long kStallSeconds = 60;

  std::string Host;
  int Port = 25;
  std::string User;
  std::string Password;
  std::string cc;        // the recipient's address
  std::string DestName;  // the recipient's name
  std::string FromName;
  std::string FromAddres;
  std::string Subject;
  std::string ContentType;
  std::string CharSet;
  std::vector<std::string> Text;        // the body's lines
  std::vector<std::string> Attachment;  // file names
  bool Autentification = false;         // log in with User and Password
  std::function<void(const std::string&)> OnError;
  std::function<void(bool)> AfterSend;

  // Sends the message; true when the server took it. An attachment that cannot be
  // read is an error: nothing is sent.
  bool Send();
};

}  // namespace talum
