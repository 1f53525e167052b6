// talum print and talum mail against a real talumd serving the demo library: the
// PDFs read back with pdftotext and pdfinfo, the RTF and HTML files as written,
// and the e-mails as a real mail server on a loopback port receives them.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_library_suite.h"

namespace talum::testing {
namespace {

namespace fs = std::filesystem;

// Both the mail sink and DecodedMail run this interpreter; the mail test skips itself when this
// path is missing or cannot import aiosmtpd.
constexpr char kPython[] = "/usr/bin/python3";  // Debian's, with python3-aiosmtpd

// The mail server of tests/integration/smtp_sink.py, for as long as the object lives.
class SmtpSink {
 public:
  // The port comes only from the child's first output line, "listening <port>"; if the pipe fails
  // or that line never comes, port_ stays empty, which the mail test checks before sending.
  explicit SmtpSink(const fs::path& folder) : folder_(folder) {
    // Emptying the folder first makes message numbering start at 1, so Messages counts only this
    // run's mail.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    // In the child, standard output goes to the pipe, and _exit(127) stops it if exec fails.
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::execl(kPython, kPython, TALUM_SOURCE_DIR "/tests/integration/smtp_sink.py", folder_.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its copy of the write end, so a child that dies before printing gives
    // end of file here instead of a hang.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    // Skips the ten characters of "listening ", so "listening 40000" gives "40000".
    if (line.starts_with("listening ")) port_ = line.substr(10);
  }
  // Stopping and reaping the child keeps the sink from outliving the test; when fork failed, pid_
  // is not positive and nothing is signalled.
  ~SmtpSink() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Port() const { return port_; }
  // Message n (from 1) as received, and its envelope's recipients.
  std::string Message(int n) const { return ReadFile(folder_ / (std::to_string(n) + ".eml")); }
  std::string Recipients(int n) const { return ReadFile(folder_ / (std::to_string(n) + ".rcpt")); }
  // Counts the numbered .eml files from 1 up to the first gap, so 1.eml and 3.eml alone count as
  // 1.
  int Messages() const {
    int count = 0;
    while (fs::exists(folder_ / (std::to_string(count + 1) + ".eml"))) ++count;
    return count;
  }
  // The mail test expects an empty string here when no client has logged in.
  std::string Logins() const { return ReadFile(folder_ / "auth.log"); }

 private:
  fs::path folder_;
  // -1 until fork succeeds; the destructor uses it to tell whether a child exists.
  pid_t pid_ = -1;
  std::string port_;
};

// The parts of a message that Python's mail reader decodes, one "name: value" a line.
std::string DecodedMail(const fs::path& folder, const std::string& message) {
  // The same file name is rewritten on each call, so only the latest message is decoded.
  const fs::path file = folder / "message.eml";
  std::ofstream(file, std::ios::binary) << message;
  // Prints one "name: value" line per decoded part, so tests can look for a whole line such as
  // "type: text/html\n".
  const char* script =
      "import email, email.header, email.policy, sys\n"
      "m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)\n"
      "print('subject:', m['Subject'])\n"
      "print('from:', m['From'].addresses[0].display_name, m['From'].addresses[0].addr_spec)\n"
      "print('to:', m['To'])\n"
      "print('type:', m.get_content_type())\n"
      "print('charset:', m.get_param('charset'))\n"
      "print('body:', m.get_payload(decode=True).decode('utf-8'))\n";
  return RunProgram(kPython, {"-c", script, file.string()}, folder).out;
}

class PrintIntegrationTest : public DemoLibrarySuite {
 protected:
  // Every PDF test skips itself when either tool is missing.
  static bool HavePoppler() { return HaveProgram("pdftotext") && HaveProgram("pdfinfo"); }
  static std::string PdfText(const fs::path& pdf) {
    // "-" sends the text to standard output, which is returned; -layout keeps the page's
    // arrangement of lines.
    const ProgramResult text = RunProgram("pdftotext", {"-layout", pdf.string(), "-"}, *folder_);
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }
  // pdfinfo's "Page size:" line: width and height in points and the paper's name.
  struct PageSize {
    double width = 0, height = 0;
    std::string paper;
  };
  // A line such as "Page size: 842 x 595 pts (A4)" reads as width, "x", height, "pts" and "(A4)".
  // With no such line, the sizes stay 0 and the paper name stays empty.
  static PageSize PdfPageSize(const fs::path& pdf) {
    const ProgramResult info = RunProgram("pdfinfo", {pdf.string()}, *folder_);
    EXPECT_EQ(info.status, 0) << info.err;
    PageSize size;
    for (const std::string& line : SplitLines(info.out)) {
      if (!line.starts_with("Page size:")) continue;
      std::istringstream words(line.substr(10));
      std::string x, pts;
      words >> size.width >> x >> size.height >> pts >> size.paper;
    }
    return size;
  }
  // The text a format gives for the first hit of a query.
  static std::string FirstHit(const std::string& query, const std::string& format) {
    // The client prints the hit count, then "mfn<TAB>text" lines; this takes the text of the first
    // hit, or an empty string when nothing is found.
    const ProgramResult found = Talum({"search", "CAT", query, "--format", format, "--count", "1"});
    const Lines lines = SplitLines(found.out);
    return lines.size() > 1 ? lines[1].substr(lines[1].find('\t') + 1) : std::string();
  }
};

const std::string kPushkin = "\"A=ПУШКИН$\"";

TEST_F(PrintIntegrationTest, RtfRecordsToPdfAndToAnRtfFileOnA4Landscape) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
  // The hit count is used twice: in the "records printed" line and in the total printed on the
  // page.
  const size_t hits = Hits(kPushkin).size();
  ASSERT_GT(hits, 3u);
  const std::string title = FirstHit(kPushkin, "v200^a");
  ASSERT_FALSE(title.empty());
  // The PDF and RTF runs share these arguments and differ only in the -o file, whose extension
  // picks the output kind.
  const Lines args{"print", "CAT", "--query", kPushkin, "--format", "FULLR", "--heading", "Стихи {Пушкина}",
                   "--heading", "Демонстрационная библиотека", "--page", "A4", "--landscape"};

  Lines pdf_args = args;
  pdf_args.insert(pdf_args.end(), {"-o", File("pushkin.pdf").string()});
  const ProgramResult pdf = Talum(pdf_args);
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_EQ(pdf.out, std::to_string(hits) + " records printed to " + File("pushkin.pdf").string() + "\n");
  const PageSize a4 = PdfPageSize(File("pushkin.pdf"));
  EXPECT_EQ(a4.paper, "(A4)");
  // Landscape shows as a width greater than the height.
  EXPECT_NEAR(a4.width, 842, 1);  // landscape
  EXPECT_NEAR(a4.height, 595, 1);
  const std::string text = PdfText(File("pushkin.pdf"));
  EXPECT_NE(text.find("Стихи {Пушкина}"), std::string::npos) << text;
  EXPECT_NE(text.find("Демонстрационная библиотека"), std::string::npos);
  // Only the title's first word is looked for; if the title has no space, find gives npos and
  // substr takes the whole title.
  EXPECT_NE(text.find(title.substr(0, title.find(' '))), std::string::npos) << title;
  EXPECT_NE(text.find("Всего записей: " + std::to_string(hits)), std::string::npos);

  Lines rtf_args = args;
  rtf_args.insert(rtf_args.end(), {"-o", File("pushkin.rtf").string()});
  ASSERT_EQ(Talum(rtf_args).status, 0);
  const std::string rtf = ReadFile(File("pushkin.rtf"));
  EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 80);
  // The page settings and the landscape flag must come just before the first heading, opened in
  // bold.
  EXPECT_NE(rtf.find("\\paperw16839\\paperh11907\\margl1701\\margr850\\margt1134\\margb1134 \\lndscpsxn {{\\b "),
            std::string::npos);
  EXPECT_EQ(rtf.find_first_of(std::string("\x80\xff", 2)), std::string::npos) << "every character beyond ASCII as \\u";
  // The brace in the heading "Стихи {Пушкина}" must be escaped, or it would open an RTF group.
  EXPECT_NE(rtf.find("\\{"), std::string::npos);  // the heading's brace, escaped
}

TEST_F(PrintIntegrationTest, HtmlRecordsToAnHtmlFileAndToPdfOnA5) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
  // Four margins are required (two are refused below); the first one given lands in the CSS left
  // position of the line checked below.
  const Lines args{"print",  "CAT", "--mfns",    "1-3",         "--format",       "FULLH",
                   "--page", "A5",  "--heading", "<Новинки> & список", "--margins", "2,1,1,1"};
  Lines html_args = args;
  html_args.insert(html_args.end(), {"-o", File("list.html").string()});
  const ProgramResult html = Talum(html_args);
  ASSERT_EQ(html.status, 0) << html.err;
  const std::string file = ReadFile(File("list.html"));
  EXPECT_TRUE(file.starts_with("<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
  EXPECT_NE(file.find("margin: 1cm 1cm 1cm 2cm\">"), std::string::npos);
  // In the HTML file the heading's <, > and & are escaped; the PDF text below shows them as typed.
  EXPECT_NE(file.find("<br>&lt;Новинки&gt; &amp; список<br>"), std::string::npos);
  EXPECT_NE(file.find("<br>Всего записей: 3</body></html>"), std::string::npos);

  Lines pdf_args = args;
  pdf_args.insert(pdf_args.end(), {"-o", File("list.pdf").string()});
  ASSERT_EQ(Talum(pdf_args).status, 0);
  const PageSize a5 = PdfPageSize(File("list.pdf"));
  EXPECT_EQ(a5.paper, "(A5)");
  // Portrait A5: the height is greater than the width.
  EXPECT_NEAR(a5.width, 420, 1);  // portrait
  EXPECT_NEAR(a5.height, 595, 1);
  const std::string text = PdfText(File("list.pdf"));
  EXPECT_NE(text.find("<Новинки> & список"), std::string::npos) << text;
  EXPECT_NE(text.find("Всего записей: 3"), std::string::npos);
}

// --format @: the catalogue's format-selection table shows books in FULLH (HTML)
// and journals in FULLR (RTF), and the server formats each record so, as the
// full display shows it. A PDF holds both; a file of either kind takes the other
// kind's record into its own.
TEST_F(PrintIntegrationTest, EachRecordInTheFormatTheSelectionTableChoosesForIt) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext or pdfinfo is not installed";
  const std::string book = "\"V=PAZK\"";
  const std::string journal = "\"V=J\"";
  ASSERT_FALSE(Hits(book).empty());
  ASSERT_FALSE(Hits(journal).empty());
  // "@" must give the same text as the format that the selection table names for each kind of
  // record.
  EXPECT_EQ(FirstHit(book, "@"), FirstHit(book, "@FULLH"));
  EXPECT_EQ(FirstHit(journal, "@"), FirstHit(journal, "@FULLR"));
  // The journal's formatted text is RTF, so it begins with a brace.
  EXPECT_TRUE(FirstHit(journal, "@").starts_with("{"));
  const std::string book_title = FirstHit(book, "v200^a");
  const std::string journal_title = FirstHit(journal, "v200^a");
  ASSERT_FALSE(book_title.empty());
  ASSERT_FALSE(journal_title.empty());
  // The first book hit and the first journal hit, joined by a comma, give one print of both kinds.
  const std::string mfns = Hits(book)[0] + "," + Hits(journal)[0];
  // Each run changes only the output file, and each must report exactly two records.
  const auto print = [&](const std::string& file) {
    const ProgramResult printed = Talum({"print", "CAT", "--mfns", mfns, "--format", "@", "-o", File(file).string()});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, "2 records printed to " + File(file).string() + "\n");
  };

  print("both.pdf");
  const std::string text = PdfText(File("both.pdf"));
  EXPECT_NE(text.find(book_title.substr(0, book_title.find(' '))), std::string::npos) << text;
  EXPECT_NE(text.find(journal_title.substr(0, journal_title.find(' '))), std::string::npos) << text;
  EXPECT_NE(text.find("Всего записей: 2"), std::string::npos);
  // None of the HTML or RTF markup characters may survive as text, so both records were rendered,
  // not copied.
  EXPECT_EQ(text.find_first_of("<>\\{}"), std::string::npos) << text;

  print("both.html");
  const std::string html = ReadFile(File("both.html"));
  EXPECT_NE(html.find(journal_title.substr(0, journal_title.find(' '))), std::string::npos);
  // No RTF paragraph mark in the HTML file: the journal's RTF was turned into HTML.
  EXPECT_EQ(html.find("\\par"), std::string::npos) << html;

  print("both.rtf");
  const std::string rtf = ReadFile(File("both.rtf"));
  EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
  EXPECT_EQ(rtf.find("<br>"), std::string::npos);
  EXPECT_EQ(rtf.find("</"), std::string::npos) << rtf;
}

TEST_F(PrintIntegrationTest, BadRequestsAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    Lines args;
    std::string complaint;
  };
  // The cases: an unknown extension, an unknown page size, two margins instead of four, an HTML
  // format written to an .rtf file, and mail without a recipient.
  for (const Case& c : {Case{{"print", "CAT", "--mfns", "1", "-o", File("x.doc").string()}, ".rtf, .html, .htm or .pdf"},
                        Case{{"print", "CAT", "--mfns", "1", "--page", "B5", "-o", File("x.pdf").string()}, "--page"},
                        Case{{"print", "CAT", "--mfns", "1", "--margins", "1,2", "-o", File("x.pdf").string()},
                             "--margins"},
                        Case{{"print", "CAT", "--mfns", "1", "--format", "FULLH", "-o", File("x.rtf").string()},
                             "gives HTML"},
                        Case{{"mail", "CAT", "--mfns", "1", "--subject", "s"}, "--to"}}) {
    const ProgramResult result = Talum(c.args);
    // Each refusal exits with status 2, and its message names the offending option or the allowed
    // choices.
    EXPECT_EQ(result.status, 2) << c.args.back();
    EXPECT_NE(result.err.find(c.complaint), std::string::npos) << result.err;
    // x.pdf is the target of two of the cases, so it must never appear.
    EXPECT_FALSE(fs::exists(File("x.pdf")));
  }
}

TEST_F(PrintIntegrationTest, MailOfBothKindsWithoutLogInAndWithIt) {
  if (!fs::exists(kPython) ||
      RunProgram(kPython, {"-c", "import aiosmtpd"}, *folder_).status != 0) {
    GTEST_SKIP() << "python3-aiosmtpd is not installed";
  }
  SmtpSink sink(*folder_ / "mail");
  // An empty port means the sink never announced itself, and no mail could be sent.
  ASSERT_FALSE(sink.Port().empty());
  const std::string server = "127.0.0.1:" + sink.Port();

  ProgramResult sent = Talum({"mail", "CAT", "--mfns", "1-3", "--format", "FULLH", "--heading", "Новинки",
                              "--to", "reader@example.org", "--subject", "Список литературы", "--smtp", server});
  ASSERT_EQ(sent.status, 0) << sent.err;
  // Without --from, the sender is the library's own address, checked in the decoded From line
  // below.
  EXPECT_EQ(sent.out, "Сообщение отправлено: 3 records to reader@example.org\n");
  // Exactly one message after the first send, stored as 1.eml and 1.rcpt.
  ASSERT_EQ(sink.Messages(), 1);
  EXPECT_EQ(sink.Recipients(1), "reader@example.org\n");
  // A non-ASCII subject is sent MIME-encoded as base64 UTF-8; the decoded form is checked below.
  EXPECT_NE(sink.Message(1).find("Subject: =?utf-8?B?"), std::string::npos);
  const std::string html = DecodedMail(*folder_, sink.Message(1));
  EXPECT_NE(html.find("subject: Список литературы\n"), std::string::npos) << html;
  EXPECT_NE(html.find("from: Демонстрационная библиотека library@example.org\n"), std::string::npos) << html;
  EXPECT_NE(html.find("type: text/html\ncharset: utf-8\n"), std::string::npos) << html;
  EXPECT_NE(html.find("<br>Новинки<br>"), std::string::npos);
  EXPECT_NE(html.find("Всего записей: 3</body></html>"), std::string::npos);

  sent = Talum({"mail", "CAT", "--mfns", "1-2", "--format", "FULLR", "--to", "other@example.org", "--subject",
                "RTF", "--smtp", server, "--from", "desk@example.org"});
  ASSERT_EQ(sent.status, 0) << sent.err;
  const std::string rtf = DecodedMail(*folder_, sink.Message(2));
  EXPECT_NE(rtf.find("from: Демонстрационная библиотека desk@example.org\n"), std::string::npos) << rtf;
  // RTF is sent as application/msword in Windows-1251, not as UTF-8 like the HTML message.
  EXPECT_NE(rtf.find("type: application/msword\ncharset: Windows-1251\nbody: {\\rtf1"), std::string::npos) << rtf;
  // Nobody asked to log in: the client never tried.
  EXPECT_EQ(sink.Logins(), "");

  // Only with --smtp-user does the client log in; the sink's log then names the user.
  sent = Talum({"mail", "CAT", "--mfns", "1", "--format", "FULLH", "--to", "reader@example.org", "--subject", "s",
                "--smtp", server, "--smtp-user", "desk", "--smtp-password", "secret"});
  ASSERT_EQ(sent.status, 0) << sent.err;
  EXPECT_NE(sink.Logins().find(" desk\n"), std::string::npos) << sink.Logins();
}

TEST_F(PrintIntegrationTest, MailWithNoServerListeningIsAnErrorAndNotSent) {
  // A port that was free a moment ago: nothing listens on it.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  // With the port left at 0, bind gets a free port from the kernel, getsockname reads it back, and
  // closing without listen leaves nobody on it.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  ::close(listener);
  const ProgramResult sent =
      Talum({"mail", "CAT", "--mfns", "1", "--format", "FULLH", "--to", "reader@example.org", "--subject", "s",
             "--smtp", "127.0.0.1:" + std::to_string(ntohs(address.sin_port))});
  // A send that fails exits with status 4, and the success line must not be printed.
  EXPECT_EQ(sent.status, 4);
  EXPECT_NE(sent.err.find("Ошибка при отправке сообщения"), std::string::npos) << sent.err;
  EXPECT_EQ(sent.out.find("Сообщение отправлено"), std::string::npos);
}

}  // namespace
}  // namespace talum::testing
