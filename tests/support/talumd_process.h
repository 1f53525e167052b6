#pragma once
// A real talumd for window tests: serves a data folder on a free loopback port
// for as long as the object lives. The data folder is a private one made of the
// shared demo library (its databases linked, its server settings copied), so a
// test may change users and the profile without touching the others.

#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace talum::testing {

class TalumdProcess {
 public:
  // False (with the reason) when no talumd or demo library is configured.
  static bool Available(std::string* why);

  TalumdProcess();
  ~TalumdProcess();

  // The private data folder; change server/users.ini or server/profiles/R.ini
  // before Start.
  std::string DataFolder() const { return data_.path().toStdString(); }
  void AppendToFile(const std::string& relative, const std::string& utf8_text);
  // Replaces the first `from` in the file (ASCII texts).
  void ReplaceInFile(const std::string& relative, const std::string& from, const std::string& to);
  // A store of its own for database `name`, copied from the shared one, so that
  // what the test writes there stays the test's; call before Start.
  void OwnDatabase(const std::string& name);
  // A settings folder of its own for database `name` (db/NAME: formats, menus,
  // worksheets), copied from the shared one, so that the test may add files.
  void OwnSettings(const std::string& name);
  // The demo profile asks a reader to register at start; tests of windows
  // that have no registration window turn that off (UniversalReader=1).
  void UseUniversalReader() { ReplaceInFile("server/profiles/R.ini", "UniversalReader=0", "UniversalReader=1"); }

  // Starts the server; true when it listens.
  bool Start();
  std::string Port() const { return port_; }

 private:
  QTemporaryDir data_;
  QProcess process_;
  std::string port_;
};

}  // namespace talum::testing
