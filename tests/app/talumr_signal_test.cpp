// talumr itself, started against a real talumd, ends on SIGTERM, SIGINT and
// SIGHUP as its window's close does: it unregisters and clears its work
// folder. The requests pass through a relay that notes each one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "script_server.h"
#include "talumd_process.h"

namespace talum {
namespace {

#ifndef TALUM_TALUMR
#define TALUM_TALUMR ""
#endif

// Passes every connection on to the server and keeps what each client sent.
class RecordingRelay : public QObject {
 public:
  // Port 0 lets the system pick a free port, which Port() then reports. One newConnection signal
  // can stand for several waiting clients, so the loop drains them all.
  explicit RecordingRelay(quint16 server_port) : server_port_(server_port) {
    listener_.listen(QHostAddress::LocalHost, 0);
    connect(&listener_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* client = listener_.nextPendingConnection()) Relay(client);
    });
  }
  quint16 Port() const { return listener_.serverPort(); }
  // One string per accepted connection, in the order of connection, holding every byte that client
  // has sent so far.
  const std::vector<std::string>& Requests() const { return requests_; }
  // The command letter of each request so far.
  std::string Commands() const {
    std::string commands;
    for (const std::string& request : requests_) {
      const std::vector<std::string> lines = testing::RequestLines(request);
      // The first byte of the second line is the letter. A request with fewer than two lines, or
      // with an empty second line, counts as '?', as does a connection whose bytes have not
      // arrived yet. For example, three requests with letters A, O and B give "AOB".
      commands += lines.size() > 1 && !lines[1].empty() ? lines[1].front() : '?';
    }
    return commands;
  }

 private:
  // The relay's slot is reserved at accept time, before any byte arrives, so the order of
  // Requests() is the order of connection.
  void Relay(QTcpSocket* client) {
    client->setParent(this);
    // An index is kept rather than a reference because later emplace_back calls may move the
    // strings.
    const size_t index = requests_.size();
    requests_.emplace_back();
    // Bytes that the client sends before this socket connects stay buffered in the client. The
    // connected handler sends them all at once, and after that each readyRead passes its bytes on
    // straight away.
    auto* server = new QTcpSocket(this);
    server->connectToHost(QHostAddress::LocalHost, server_port_);
    auto pass_on = [this, client, server, index] {
      const QByteArray bytes = client->readAll();
      requests_[index].append(bytes.constData(), static_cast<size_t>(bytes.size()));
      server->write(bytes);
    };
    // With client as the context object, each handler is dropped when that socket is destroyed.
    connect(server, &QTcpSocket::connected, client, pass_on);
    connect(client, &QTcpSocket::readyRead, server, [server, pass_on] {
      if (server->state() == QAbstractSocket::ConnectedState) pass_on();
    });
    connect(server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
    // A close on either side closes the other side, so talumr sees talumd hang up and talumd sees
    // talumr hang up.
    connect(server, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    connect(client, &QTcpSocket::disconnected, server, [server] { server->disconnectFromHost(); });
  }

  QTcpServer listener_;
  // The talumd port that every relayed connection goes to.
  quint16 server_port_;
  std::vector<std::string> requests_;
};

// The parameter is the signal to send and whether the server's profile makes the reader register.
class TalumrSignalTest : public ::testing::TestWithParam<std::pair<int, bool>> {};

// The signal, and whether the profile asks a reader to register (the signal
// then comes while the registration window waits).
TEST_P(TalumrSignalTest, UnregistersAndClearsTheWorkFolder) {
  const auto [signal_number, registration] = GetParam();
  std::string why;
  if (!testing::TalumdProcess::Available(&why)) GTEST_SKIP() << why;
  if (!std::filesystem::exists(TALUM_TALUMR)) GTEST_SKIP() << "no talumr";
  testing::TalumdProcess talumd;
  // Without registration, the server gets UseUniversalReader.
  if (!registration) talumd.UseUniversalReader();
  ASSERT_TRUE(talumd.Start());
  // talumd gives its port as a string, hence the stoi.
  RecordingRelay relay(static_cast<quint16>(std::stoi(talumd.Port())));

  QTemporaryDir work;
  ASSERT_TRUE(work.isValid());
  const std::string folder = work.path().toStdString() + "/";
  // ServerPort names the relay, not talumd, so every request talumr sends is recorded.
  std::ofstream(folder + "ctalumr.ini") << "[Main]\nTalumMsg=TALUMMSG.TXT\nFontName=DejaVu Sans\nServerIP=127.0.0.1\n"
                                        << "ServerPort=" << relay.Port() << "\nUserName=reader\nUserPassword=reader\n";
  std::filesystem::copy_file(TALUM_BINARY_DIR "/data/demo/TALUMMSG.TXT", folder + "TALUMMSG.TXT");

  QProcess talumr;
  talumr.setWorkingDirectory(work.path());
  // talumr's own output goes straight to the test's output, which helps when it fails.
  talumr.setProcessChannelMode(QProcess::ForwardedChannels);
  talumr.start(TALUM_TALUMR, {});
  ASSERT_TRUE(talumr.waitForStarted(10000));
  // Started: the first database is open and the requests have stopped.
  size_t seen = 0;
  // The timer restarts at each new request. Start-up counts as done once an 'O' request has been
  // seen and 1.5 s have passed without another request, within 60 s in all.
  QElapsedTimer quiet;
  quiet.start();
  const bool settled = QTest::qWaitFor(
      [&] {
        if (relay.Requests().size() != seen) {
          seen = relay.Requests().size();
          quiet.restart();
        }
        return relay.Commands().find('O') != std::string::npos && quiet.elapsed() > 1500;
      },
      60000);
  ASSERT_TRUE(settled) << relay.Commands();
  // Whatever the profile, the first request that talumr sends carries 'A'.
  ASSERT_EQ(relay.Commands().front(), 'A');
  // The probe can only disappear if talumr clears its work folder on the way out. Checking the
  // folder first makes sure talumr created it.
  const std::string probe = folder + "talumwrk/@TALUM_probe.gif";
  ASSERT_TRUE(std::filesystem::is_directory(folder + "talumwrk"));
  std::ofstream(probe) << "x";

  // A result of 0 means only that the signal was delivered. The wait below checks what talumr did
  // with it.
  ASSERT_EQ(::kill(static_cast<pid_t>(talumr.processId()), signal_number), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return talumr.state() == QProcess::NotRunning; }, 30000));
  // The exit must be normal with status 0, not death by the signal.
  EXPECT_EQ(talumr.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(talumr.exitCode(), 0);
  const std::string commands = relay.Commands();
  EXPECT_EQ(commands.back(), 'B') << commands;
  // The 'B' request comes last, and only once, so the signal handling and the window's close path
  // do not both unregister.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), 'B'), 1) << commands;
  // The unregistration carries the user name from the ini and nothing else.
  EXPECT_EQ(testing::RequestParameters(relay.Requests().back()), std::vector<std::string>{"reader"});
  EXPECT_FALSE(std::filesystem::exists(probe));
}

// SIGTERM arrives while the registration window waits. SIGINT and SIGHUP arrive after a start
// without registration.
INSTANTIATE_TEST_SUITE_P(Signals, TalumrSignalTest,
                         ::testing::Values(std::pair{SIGTERM, true}, std::pair{SIGINT, false},
                                           std::pair{SIGHUP, false}));

}  // namespace
}  // namespace talum
