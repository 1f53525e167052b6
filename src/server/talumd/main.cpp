// talumd: the catalogue server. Serves a data folder, imports records into one of
// its databases, or rebuilds a database's dictionary.

#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "records/numbers.h"
#include "server/data_folder.h"
#include "server/database.h"
#include "server/ini_file.h"
#include "server/password_hash.h"
#include "server/record_import.h"
#include "server/server_formatter.h"
#include "server/service.h"
#include "server/tcp_server.h"

namespace {

using namespace talum;
namespace fs = std::filesystem;

// Printed on --help or -h, which ends the program with status 0 before the data folder is checked.
constexpr const char* kUsage =
    "usage: talumd [--data DIR] [--port N] [--host ADDR] [--http-port N] [--threads N]\n"
    "       talumd import --data DIR --db NAME FILE\n"
    "       talumd reindex --data DIR --db NAME\n"
    "       talumd passwd --data DIR USER\n"
    "\n"
    "Serves the catalogue databases of the data folder DIR (default: the demo library)\n"
    "on ADDR:N (default 127.0.0.1:6666; port 0 picks a free port and prints\n"
    "\"listening ADDR:PORT\" on the first line of standard output).\n"
    "import   adds the records of FILE (ISO 2709 or text form \"#tag: value\" lines,\n"
    "         \"*****\" after each record) to database NAME and indexes them.\n"
    "reindex  rebuilds the dictionary of database NAME from its indexing table.\n"
    "passwd   sets the password of USER in DIR/server/users.ini, stored as a hash;\n"
    "         the password is read from standard input (asked twice on a terminal).\n"
    "Limits of requests and connections: DIR/server/limits.ini (see the server README).\n"
    "Messages go to standard error.\n";

// Parsed from the command line. An http_port of -1 opens no second listener, a port of 0 lets the
// system pick a free one, and threads of 0 sizes the worker pool from the hardware.
struct Options {
  std::string action = "serve";
  fs::path data;
  std::string host = "127.0.0.1";
  int port = 6666;
  int http_port = -1;
  int threads = 0;
  std::string database;
  std::string file;
  std::string user;
};

// Prefers the demo library in the source tree and falls back to the installed data folder. Neither
// path need exist; ParseArguments reports that case.
fs::path DefaultData() {
  const fs::path source = fs::path(TALUM_SOURCE_DIR) / "data" / "demo" / "server";
  if (fs::exists(source)) return source;
  return fs::path(TALUM_DATA_DIR) / "demo" / "server";
}

// Every error exits with status 2. Because this is never negative, ParseArguments can return it
// straight to main as the exit status.
int Fail(const std::string& message) {
  std::cerr << "talumd: " << message << "\n";
  return 2;
}

// Fills options from the arguments; returns -1 to go on, else the exit status.
int ParseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  // An action word counts only as the first argument. Anywhere else it is a bare argument, treated
  // as FILE or USER or refused as unknown.
  if (!args.empty() && (args[0] == "import" || args[0] == "reindex" || args[0] == "passwd")) {
    options.action = args[i++];
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // When an option is the last argument it has no value. --data, --host and --db then fall
    // through to the later branches and end as an unknown argument, while the numeric options fail
    // with their own message.
    const bool has_value = i + 1 < args.size();
    // Accepts 0 to 65535 for every numeric option, so --threads is capped there too. A value that
    // does not parse, or lies out of range, fails the whole run.
    auto number = [&](int& target) {
      const auto value = has_value ? ParseInt(args[++i]) : std::nullopt;
      if (!value || *value < 0 || *value > 65535) return false;
      target = *value;
      return true;
    };
    if (arg == "--data" && has_value) options.data = args[++i];
    else if (arg == "--host" && has_value) options.host = args[++i];
    else if (arg == "--db" && has_value) options.database = args[++i];
    else if (arg == "--port") { if (!number(options.port)) return Fail("--port needs a port number"); }
    else if (arg == "--http-port") { if (!number(options.http_port)) return Fail("--http-port needs a port number"); }
    else if (arg == "--threads") { if (!number(options.threads)) return Fail("--threads needs a number"); }
    else if (options.action == "import" && options.file.empty() && !arg.starts_with("--")) options.file = arg;
    else if (options.action == "passwd" && options.user.empty() && !arg.starts_with("--")) options.user = arg;
    else return Fail("unknown argument \"" + arg + "\" (see --help)");
  }
  // True only when --data was not given, so the hint about building the demo library is shown only
  // then.
  const bool defaulted = options.data.empty();
  if (defaulted) options.data = DefaultData();
  if (!fs::is_directory(options.data)) {
    return Fail("no data folder " + options.data.string() +
                (defaulted ? " (build the demo library with data/demo/tools/build_demo.sh DIR, "
                             "or name a data folder with --data DIR)"
                           : ""));
  }
  if (options.action == "passwd") {
    // passwd changes a users file, so it is refused on the default demo folder.
    if (defaulted) return Fail("passwd needs --data DIR");
    if (options.user.empty()) return Fail("passwd needs a USER");
    return -1;
  }
  // Serving needs no database; import and reindex each work on one named database.
  if (options.action != "serve" && options.database.empty()) return Fail("--db NAME is needed");
  if (options.action == "import" && options.file.empty()) return Fail("import needs a FILE");
  return -1;
}

int Import(Service& service, const Options& options) {
  const auto database = service.Databases().Get(options.database);
  if (!database) return Fail("no database " + options.database + " in " + options.data.string());
  bool ok = false;
  const std::string bytes = ReadWholeFile(options.file, &ok);
  if (!ok) return Fail("cannot read " + options.file);
  std::vector<AnswerList> records;
  // Reads the whole file into memory first. Records that cannot be read are counted in skipped and
  // left out rather than failing the import.
  const int skipped = ReadImportFile(bytes, records);
  // Committed in chunks: a failure or a crash loses the chunk under way only.
  constexpr size_t kChunk = 20000;
  // One engine indexes the whole file.
  RequestFormatter formatter(*service.Formatter());
  size_t imported = 0;
  // On failure, imported tells how many records were already committed before the failing chunk.
  const int code = database->Append(records, &formatter, kChunk, &imported);
  if (code != 0) {
    return Fail("import failed with code " + std::to_string(code) + " after " +
                std::to_string(imported) + " records");
  }
  std::cerr << "talumd: imported " << records.size() << " records into " << database->Name();
  if (skipped > 0) std::cerr << ", skipped " << skipped << " unreadable";
  std::cerr << "\n";
  return 0;
}

int Reindex(Service& service, const Options& options) {
  const auto database = service.Databases().Get(options.database);
  if (!database) return Fail("no database " + options.database + " in " + options.data.string());
  // Copied from the service's formatter so the reindex uses one engine of its own.
  RequestFormatter formatter(*service.Formatter());
  const int code = database->Reindex(&formatter);
  if (code != 0) return Fail("reindex failed with code " + std::to_string(code));
  std::cerr << "talumd: reindexed " << database->Name() << "\n";
  return 0;
}

// One line of standard input without its line end; on a terminal, without echo.
bool ReadSecretLine(const std::string& prompt, std::string& line) {
  // Echo is turned off only when standard input is a terminal. Piped input is read as it comes,
  // with no prompt.
  const bool terminal = ::isatty(STDIN_FILENO) != 0;
  termios saved{};
  if (terminal) {
    std::cerr << prompt << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  // The saved terminal mode is restored even when getline fails. The newline printed after it
  // stands in for the unechoed Enter.
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  // Drops the carriage return of a CRLF line, so "secret\r\n" yields "secret".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return read;
}

// talumd passwd: stores a hash of the password read for the user.
int SetPassword(const Options& options) {
  const fs::path users = options.data / "server" / "users.ini";
  bool ok = false;
  const std::string text = ReadWholeFile(users.string(), &ok);
  if (!ok) return Fail("cannot read " + users.string());
  std::string password, again;
  if (!ReadSecretLine("Password for " + options.user + ": ", password)) {
    return Fail("no password on standard input");
  }
  // The password is asked twice only on a terminal; piped input is read once.
  if (::isatty(STDIN_FILENO) != 0) {
    ReadSecretLine("The same again: ", again);
    if (again != password) return Fail("the two passwords differ; nothing changed");
  }
  if (password.empty()) return Fail("an empty password is not set");
  const std::string hash = HashPassword(password);
  if (hash.empty()) return Fail("the system cannot hash passwords (crypt failed)");
  // Returns no value when users.ini has no section for the user, and the file is then left
  // untouched.
  const auto changed = SetIniValue(text, options.user, "Password", hash);
  if (!changed) return Fail("no user " + options.user + " in " + users.string());
  // Written beside the file and renamed over it: the server never reads half a file.
  const fs::path temporary = users.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << *changed;
    if (!out.flush()) return Fail("cannot write " + temporary.string());
  }
  std::error_code error;
  // The rename replaces users.ini in one step. A reader sees either the old file or the new one.
  fs::rename(temporary, users, error);
  if (error) return Fail("cannot replace " + users.string() + ": " + error.message());
  std::cerr << "talumd: the password of " << options.user << " is set\n";
  return 0;
}

// A server holds a descriptor per connection: as many as the system allows.
void RaiseDescriptorLimit() {
  // Raises the soft limit on open descriptors to the hard limit. Any failure is ignored, and the
  // server runs with the limit it has.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

int Serve(Service& service, const Options& options) {
  RaiseDescriptorLimit();
  // Without --threads, uses at least 4 workers. Eight hardware threads give 8, two give 4, and an
  // unknown count (0) also gives 4.
  const int workers = options.threads > 0
                          ? options.threads
                          : static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
  TcpServer server(service, workers);
  std::string error;
  if (!server.Listen(options.host, options.port, options.http_port, error)) {
    return Fail("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                error);
  }
  // Flushed at once so a parent process can read the actual port. With --port 0 this is the port
  // the system chose, not 0.
  std::cout << "listening " << options.host << ":" << server.Port() << std::endl;
  std::cerr << "talumd: serving " << options.data.string() << " on " << options.host << ":"
            << server.Port() << "\n";
  server.StopOnSignals();
  // With SIGPIPE ignored, writing to a socket the peer has closed fails with an error instead of
  // killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  // Blocks until SIGINT or SIGTERM makes the server stop.
  server.Run();
  std::cerr << "talumd: stopped\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // A status of 0 or more is final: --help, or an argument error.
  if (const int status = ParseArguments(argc, argv, options); status >= 0) return status;
  // passwd needs neither the limits nor the databases, so it runs before the service is built.
  if (options.action == "passwd") return SetPassword(options);
  std::string warnings;
  const ServerLimits limits = LoadServerLimits(options.data / "server" / "limits.ini", warnings);
  std::cerr << warnings;
  DataFolder folder(options.data);
  ServerFormatter formatter(folder);
  Service service(folder, &formatter, limits);
  // The formatter is built before the service that owns the databases, so its record source can
  // only be set once the service exists.
  formatter.SetRecordSource(&service.Databases());
  if (options.action == "import") return Import(service, options);
  if (options.action == "reindex") return Reindex(service, options);
  return Serve(service, options);
}
