#pragma once
// The e-mail of a print document: the message filled from the workstation
// profile (MAIN: MAILHOST, MAILFROM, MAILFROMADRESS, MAILUSER, MAILPASSWORD) and
// the e-mail parameters, as the print dialog and `talum mail` send it.

#include <string>
#include <string_view>

#include "output/print_document.h"
#include "output/send_email.h"
#include "station/ini_key.h"
#include "station/ini_store.h"

namespace talum {

namespace profile {
inline constexpr TextKey kMailHost{"MAIN", "MAILHOST", ""};
inline constexpr TextKey kMailFrom{"MAIN", "MAILFROM", ""};
inline constexpr TextKey kMailFromAdress{"MAIN", "MAILFROMADRESS", ""};
inline constexpr TextKey kMailUser{"MAIN", "MAILUSER", ""};
inline constexpr TextKey kMailPassword{"MAIN", "MAILPASSWORD", ""};
}  // namespace profile

// Texts of the print dialog's e-mail that the program holds itself.
inline constexpr std::string_view kMailHostMissing = "Не указан адрес почтового сервера (MAILHOST)";
inline constexpr std::string_view kMailSent = "Сообщение отправлено";
inline constexpr std::string_view kMailFailed = "Ошибка при отправке сообщения";

// A mail server as "HOST" or "HOST:PORT": false for an empty host or a port
// that is not 1-65535; `port` is left alone without one.
bool SplitMailServer(std::string_view text, std::string& host, int& port);

// Fills `mail`: the host MAILHOST (with its port when it names one), the sender name MAILFROM as an encoded word,
// the sender address MAILFROMADRESS (MAILFROM when that is empty), the log-in
// MAILUSER and MAILPASSWORD (used only when Autentification is set), the
// recipient, the subject as an encoded word, and the document as the body: the
// RTF file's text as "application/msword" in "Windows-1251", HTML as "text/html"
// in "utf-8". No attachments; Autentification is left as it is.
void FillPrintMail(TSendEmail& mail, const IniStore& profile, std::string_view address, std::string_view subject,
                   PrintKind kind, std::string body);

}  // namespace talum
