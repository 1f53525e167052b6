// talum mail: the document of talum print sent by e-mail, as the workstation's
// print dialog sends it.

#include <iostream>

#include "cli/print_command.h"
#include "output/print_mail.h"

namespace talum {
namespace {

// Sends the document that talum print builds as an e-mail. RunMailCommand first removes the
// repeatable --heading arguments, then parses the rest together with the document and mail
// options. RunPrintDocument does the connecting and formatting, and fills the outcome, page setup
// and profile. FillPrintMail builds the message from the profile and the document. Options given
// on the command line then override the mail server, sender and log-in before the message is sent.
constexpr std::string_view kHelp =
    "usage: talum mail DB (--query EXPRESSION | --mfn FROM-TO | --mfns LIST)\n"
    "                     [--format NAME] [--heading TEXT]... [page options]\n"
    "                     --to ADDRESS --subject TEXT [--smtp HOST[:PORT]]\n"
    "                     [--smtp-user NAME --smtp-password TEXT] [--from ADDRESS]\n"
    "                     [connection options]\n"
    "\n"
    "Sends the records of the database DB, formatted by the server with the format\n"
    "NAME as one document with the heading lines and the summary, by e-mail: an RTF\n"
    "document as \"application/msword\" (Windows-1251), an HTML one as \"text/html\"\n"
    "(UTF-8). The sender is the profile's MAILFROM (name) and MAILFROMADRESS\n"
    "(address; MAILFROM when empty) of [MAIN].\n"
    "\n";

constexpr std::string_view kMailUsage =
    "  --to ADDRESS         the recipient\n"
    "  --subject TEXT       the subject (any language: sent as UTF-8)\n"
    "  --smtp HOST[:PORT]   the mail server (default: the profile's MAILHOST, port 25)\n"
    "  --smtp-user NAME, --smtp-password TEXT\n"
    "                       log in to the mail server (without them no log-in)\n"
    "  --from ADDRESS       the sender's address instead of the profile's\n"
    "\n";

}  // namespace

// Returns kExitUsage for bad arguments or no mail server, kExitConnection when sending fails, and
// kExitErrors when the mail was sent but the document's summary code is not 0.
int RunMailCommand(std::span<const std::string> all_args, CliStreams streams) {
  DocumentRequest request;
  // Headings are taken out first because --heading may appear several times, while the parsed
  // values keep one entry per option name.
  const std::vector<std::string> args = TakeHeadings(all_args, request.headings);
  CommandLine line;
  std::string error = ParseCommandLine(args,
                                       {"--query", "--mfn", "--mfns", "--format", "--page", "--margins", "--font",
                                        "--to", "--subject", "--smtp", "--smtp-user", "--smtp-password", "--from"},
                                       {"--landscape"}, line);
  if (line.help) {
    streams.out << kHelp << kDocumentUsage << kMailUsage << kConnectionUsage;
    return kExitOk;
  }
  if (error.empty()) error = ReadDocumentRequest(line, request);
  // Returns a copy, and "" for an option that is absent.
  const auto value = [&](const char* name) {
    const auto it = line.values.find(name);
    return it == line.values.end() ? std::string() : it->second;
  };
  // An empty --to counts as missing, while an empty --subject is accepted as long as the option is
  // present.
  if (error.empty() && value("--to").empty()) error = "needs --to ADDRESS";
  if (error.empty() && !line.values.contains("--subject")) error = "needs --subject TEXT";
  if (error.empty() && line.values.contains("--smtp-user") != line.values.contains("--smtp-password"))
    error = "give --smtp-user and --smtp-password together";
  std::string host;
  // Port 25 holds unless --smtp carries a port.
  int port = 25;
  if (error.empty() && line.values.contains("--smtp") && !SplitMailServer(value("--smtp"), host, port))
    error = "--smtp takes HOST or HOST:PORT, not \"" + value("--smtp") + "\"";
  if (!error.empty()) return UsageError(streams, "mail", error);

  PrintOutcome outcome;
  PageSetup page;
  IniStore profile;
  if (const int status = RunPrintDocument(line, request, "mail", streams, outcome, page, profile);
      status != kExitOk) {
    return status;
  }
  TSendEmail mail;
  // An RTF document is wrapped with the page font before sending, and an HTML one is sent as
  // built.
  std::string body = outcome.kind == PrintKind::kRtf ? RtfFileText(outcome.document, page.font)
                                                     : std::move(outcome.document);
  FillPrintMail(mail, profile, value("--to"), value("--subject"), outcome.kind, std::move(body));
  // A --smtp host, together with its port, replaces the host and port that FillPrintMail set.
  if (!host.empty()) {
    mail.Host = host;
    mail.Port = port;
  }
  if (mail.Host.empty()) {
    streams.err << "talum mail: no mail server: give --smtp (the profile's MAILHOST is empty)\n";
    return kExitUsage;
  }
  if (line.values.contains("--from")) mail.FromAddres = value("--from");
  if (line.values.contains("--smtp-user")) {
    mail.Autentification = true;
    mail.User = value("--smtp-user");
    mail.Password = value("--smtp-password");
  }
  std::string failure;
  // Only the last error text reported is kept for the failure message.
  mail.OnError = [&failure](const std::string& text) { failure = text; };
  if (!mail.Send()) {
    streams.err << "talum mail: " << kMailFailed << " (" << mail.Host << ":" << mail.Port << "): " << failure
                << '\n';
    return kExitConnection;
  }
  streams.out << kMailSent << ": " << outcome.counted << (outcome.counted == 1 ? " record" : " records") << " to "
              << mail.cc << '\n';
  // The summary code comes from building the document, so a nonzero code gives exit status 1 even
  // though the mail was sent.
  return outcome.summary_code == 0 ? kExitOk : kExitErrors;
}

}  // namespace talum
