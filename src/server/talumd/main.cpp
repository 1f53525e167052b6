// talumd: the catalogue server. Serves a data folder, imports records into one of
// its databases, or rebuilds a database's dictionary.

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "records/numbers.h"
#include "server/data_folder.h"
#include "server/database.h"
#include "server/ini_file.h"
#include "server/record_import.h"
#include "server/server_formatter.h"
#include "server/service.h"
#include "server/tcp_server.h"

namespace {

using namespace talum;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: talumd [--data DIR] [--port N] [--host ADDR] [--http-port N] [--threads N]\n"
    "       talumd import --data DIR --db NAME FILE\n"
    "       talumd reindex --data DIR --db NAME\n"
    "\n"
    "Serves the catalogue databases of the data folder DIR (default: the demo library)\n"
    "on ADDR:N (default 127.0.0.1:6666; port 0 picks a free port and prints\n"
    "\"listening ADDR:PORT\" on the first line of standard output).\n"
    "import   adds the records of FILE (ISO 2709 or text form \"#tag: value\" lines,\n"
    "         \"*****\" after each record) to database NAME and indexes them.\n"
    "reindex  rebuilds the dictionary of database NAME from its indexing table.\n"
    "Messages go to standard error.\n";

struct Options {
  std::string action = "serve";
  fs::path data;
  std::string host = "127.0.0.1";
  int port = 6666;
  int http_port = -1;
  int threads = 0;
  std::string database;
  std::string file;
};

fs::path DefaultData() {
  const fs::path source = fs::path(TALUM_SOURCE_DIR) / "data" / "demo" / "server";
  if (fs::exists(source)) return source;
  return fs::path(TALUM_DATA_DIR) / "demo" / "server";
}

int Fail(const std::string& message) {
  std::cerr << "talumd: " << message << "\n";
  return 2;
}

// Fills options from the arguments; returns -1 to go on, else the exit status.
int ParseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  if (!args.empty() && (args[0] == "import" || args[0] == "reindex")) options.action = args[i++];
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    const bool has_value = i + 1 < args.size();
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
    else return Fail("unknown argument \"" + arg + "\" (see --help)");
  }
  const bool defaulted = options.data.empty();
  if (defaulted) options.data = DefaultData();
  if (!fs::is_directory(options.data)) {
    return Fail("no data folder " + options.data.string() +
                (defaulted ? " (build the demo library with data/demo/tools/build_demo.sh DIR, "
                             "or name a data folder with --data DIR)"
                           : ""));
  }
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
  const int skipped = ReadImportFile(bytes, records);
  // Committed in chunks: a failure or a crash loses the chunk under way only.
  constexpr size_t kChunk = 20000;
  // One engine indexes the whole file.
  RequestFormatter formatter(*service.Formatter());
  size_t imported = 0;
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
  RequestFormatter formatter(*service.Formatter());
  const int code = database->Reindex(&formatter);
  if (code != 0) return Fail("reindex failed with code " + std::to_string(code));
  std::cerr << "talumd: reindexed " << database->Name() << "\n";
  return 0;
}

int Serve(Service& service, const Options& options) {
  TcpServer server(service);
  std::string error;
  if (!server.Listen(options.host, options.port, options.http_port, error)) {
    return Fail("cannot listen on " + options.host + ":" + std::to_string(options.port) + ": " +
                error);
  }
  std::cout << "listening " << options.host << ":" << server.Port() << std::endl;
  std::cerr << "talumd: serving " << options.data.string() << " on " << options.host << ":"
            << server.Port() << "\n";
  server.StopOnSignals();
  std::signal(SIGPIPE, SIG_IGN);
  const int threads = options.threads > 0
                          ? options.threads
                          : static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));
  server.Run(threads);
  std::cerr << "talumd: stopped\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (const int status = ParseArguments(argc, argv, options); status >= 0) return status;
  DataFolder folder(options.data);
  ServerFormatter formatter(folder);
  Service service(folder, &formatter);
  formatter.SetRecordSource(&service.Databases());
  if (options.action == "import") return Import(service, options);
  if (options.action == "reindex") return Reindex(service, options);
  return Serve(service, options);
}
