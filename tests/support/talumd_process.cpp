/*
 * Runs a talumd server for a test against a private data folder built over the shared demo
 * library. The constructor links the library's db, system and store folders and copies its server
 * folder; OwnDatabase and OwnSettings turn linked parts into private copies before a test writes
 * to them. Start launches the server and reads its port, and the destructor stops it.
 */
#include "talumd_process.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <filesystem>

#include "records/code_page.h"

namespace talum::testing {
namespace {

// An environment variable that is set and non-empty wins over the built-in value.
std::string Setting(const char* variable, const char* built_in) {
  if (const char* value = std::getenv(variable); value && *value) return value;
  return built_in;
}

#ifndef TALUM_TALUMD
// Without a built-in path the matching variable must be set, or Available reports what is missing.
#define TALUM_TALUMD ""
#endif
#ifndef TALUM_DEMO_LIBRARY
#define TALUM_DEMO_LIBRARY ""
#endif

std::string Talumd() { return Setting("TALUMD", TALUM_TALUMD); }
std::string Library() { return Setting("TALUM_DEMO_LIBRARY", TALUM_DEMO_LIBRARY); }

}  // namespace

bool TalumdProcess::Available(std::string* why) {
  if (Talumd().empty() || !std::filesystem::exists(Talumd())) {
    *why = "no talumd: build it, or set TALUMD";
    return false;
  }
  if (Library().empty() || !std::filesystem::exists(Library() + "/store")) {
    *why = "no demo library: set TALUM_DEMO_LIBRARY (scripts/demo-library makes one)";
    return false;
  }
  return true;
}

TalumdProcess::TalumdProcess() {
  namespace fs = std::filesystem;
  const fs::path shared(Library());
  const fs::path own(DataFolder());
  for (const char* linked : {"db", "system", "store"})
    fs::create_directory_symlink(shared / linked, own / linked);
  // The server folder is copied, not linked, so edits such as the Workdir change below touch only
  // this instance.
  fs::copy(shared / "server", own / "server", fs::copy_options::recursive);
  // The demo's work folder lies under the home folder; a test's stays in its
  // own working directory, where the test looks and which it removes.
  ReplaceInFile("server/profiles/R.ini", "Workdir=c:\\talumwrk\\", "Workdir=./talumwrk/");
}

void TalumdProcess::OwnDatabase(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path shared = fs::path(Library()) / "store";
  const fs::path own = fs::path(DataFolder()) / "store";
  // The first call replaces the linked store with a real folder of per-file links; later calls
  // find a folder and keep the copies made before.
  if (fs::is_symlink(own)) {
    fs::remove(own);
    fs::create_directory(own);
    for (const fs::directory_entry& entry : fs::directory_iterator(shared))
      fs::create_symlink(entry.path(), own / entry.path().filename());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(shared)) {
    // A prefix match, so companion files whose names begin with the same name and ".sqlite" are
    // copied too.
    if (!entry.path().filename().string().starts_with(name + ".sqlite")) continue;
    // The link is removed first, as copy_file fails on an existing target by default.
    fs::remove(own / entry.path().filename());
    fs::copy_file(entry.path(), own / entry.path().filename());
  }
}

void TalumdProcess::OwnSettings(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path shared = fs::path(Library()) / "db";
  const fs::path own = fs::path(DataFolder()) / "db";
  if (fs::is_symlink(own)) {
    fs::remove(own);
    fs::create_directory(own);
    for (const fs::directory_entry& entry : fs::directory_iterator(shared))
      fs::create_symlink(entry.path(), own / entry.path().filename());
  }
  fs::remove(own / name);
  fs::copy(shared / name, own / name, fs::copy_options::recursive);
}

TalumdProcess::~TalumdProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.terminate();
    // Asks the server to end, allows five seconds, then kills it and waits briefly for the kill to
    // take effect.
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(2000);
  }
}

// Settings files are in the single-byte code page.
void TalumdProcess::AppendToFile(const std::string& relative, const std::string& utf8_text) {
  QFile file(QString::fromStdString(DataFolder() + "/" + relative));
  file.open(QIODevice::Append);
  const std::string ansi = Utf8ToAnsi(utf8_text);
  file.write(ansi.data(), static_cast<qint64>(ansi.size()));
}

void TalumdProcess::ReplaceInFile(const std::string& relative, const std::string& from, const std::string& to) {
  QFile file(QString::fromStdString(DataFolder() + "/" + relative));
  file.open(QIODevice::ReadOnly);
  QByteArray bytes = file.readAll();
  file.close();
  // Only the first occurrence is replaced; when `from` is absent the file is left untouched.
  const qsizetype at = bytes.indexOf(QByteArray::fromStdString(from));
  if (at < 0) return;
  bytes.replace(at, static_cast<qsizetype>(from.size()), QByteArray::fromStdString(to));
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(bytes);
}

bool TalumdProcess::Start() {
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.setStandardErrorFile(QProcess::nullDevice());
  process_.start(QString::fromStdString(Talumd()),
                 {"--data", QString::fromStdString(DataFolder()), "--port", "0", "--host", "127.0.0.1"});
  if (!process_.waitForStarted(5000)) return false;
  // The first line says where it listens: "listening HOST:PORT".
  QByteArray line;
  while (!line.contains('\n') && process_.waitForReadyRead(10000)) line += process_.readAllStandardOutput();
  // The last colon separates the port, so colons inside the host part do not matter.
  const qsizetype colon = line.lastIndexOf(':');
  if (!line.startsWith("listening ") || colon < 0) return false;
  port_ = line.mid(colon + 1).trimmed().toStdString();
  return !port_.empty();
}

}  // namespace talum::testing
