// The real talumd against peers that send too much, ask for too much, hold
// connections or guess passwords: each is refused within its limit, and the
// rightful clients are answered meanwhile. Several peers are loopback addresses
// of their own (127.0.0.2 ...).

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "talumd_process.h"

namespace talum::testing {
namespace {

using Lines = std::vector<std::string>;

Lines Ask(int port, char command, const std::string& params, const std::string& user = "reader",
          const std::string& client = "4242") {
  return ResultLines(SendBytes(port, PlainPacket(command, params, user, "pw", client)), client);
}

Lines AskFrom(const std::string& source, int port, char command, const std::string& params,
              const std::string& user = "reader", const std::string& client = "4242",
              const std::string& password = "pw") {
  return ResultLines(
      SendBytesFrom(port, PlainPacket(command, params, user, password, client), source), client);
}

// A catalogue of `count` records indexed by the words of their titles.
void FillCatalogue(const TempDataFolder& data, int count) {
  data.Write("db/IBIS/index.fst", "200 4 |K=|v200^a\n");
  std::string records;
  for (int i = 1; i <= count; ++i) {
    records += "#200: ^ATitle number " + std::to_string(i) + " of the war\n*****\n";
  }
  data.Write("import.txt", records);
  const std::string dir = data.Path().string();
  ASSERT_EQ(RunTalumd({"import", "--data", dir, "--db", "IBIS", dir + "/import.txt"}), 0);
}

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

// One small request may not make a large answer: each command that could stops at
// the answer budget and answers -8 (L, which has no code line, answers nothing);
// an answer within the budget still goes whole.
TEST(HostilePeersTest, AnswersStopAtTheAnswerBudget) {
  TempDataFolder data;
  FillCatalogue(data, 30);
  data.Write("server/limits.ini", "[Limits]\nAnswerBytes=1000000\n");
  data.Write("db/IBIS/big.txt", std::string(300000, 'b'));
  TalumdProcess server(data.Path());
  const int port = server.Port();
  std::string twenty_mfns, many_files;
  for (int i = 0; i < 20; ++i) twenty_mfns += "\n1";
  for (int i = 0; i < 10; ++i) many_files += "10.IBIS.big.txt\n";
  const struct {
    char command;
    std::string params;
  } huge[] = {
      {'K', "IBIS\n\"K=$\"\n0\n1\nx300000"},
      {'G', "IBIS\nx300000\n2" + twenty_mfns},
      {'G', "IBIS\nx300000\n0\n1\n30"},
      {'H', "IBIS\nK=\n0\nx300000"},
      {'I', "IBIS\n0\n1\nx300000\nK=WAR"},
  };
  for (const auto& c : huge) {
    EXPECT_EQ(Ask(port, c.command, c.params), (Lines{"-8"})) << c.command << " " << c.params;
  }
  EXPECT_EQ(Ask(port, 'L', many_files), Lines{});
  // Within the budget: whole.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"K=WAR\"\n2\n1\nx3").size(), 4u);
  EXPECT_EQ(Ask(port, 'L', "10.IBIS.big.txt\n10.IBIS.big.txt"),
            (Lines{std::string(300000, 'b'), std::string(300000, 'b')}));
}

// The parts of one request share one work budget: many terms each reading every
// posting, many records to format, many files to read.
TEST(HostilePeersTest, OneWorkBudgetPerRequest) {
  TempDataFolder data;
  FillCatalogue(data, 30);
  data.Write("server/limits.ini", "[Limits]\nWorkPostings=1000\nWorkRecords=50\n");
  TalumdProcess server(data.Path());
  const int port = server.Port();
  std::string terms, alternatives = "\"K=$\"", mfns;
  for (int i = 0; i < 20; ++i) terms += "\nK=$";
  for (int i = 0; i < 20; ++i) alternatives += " + \"K=$\"";
  for (int i = 0; i < 60; ++i) mfns += "\n1";
  // Each alone is within the budget (30 records, 6 postings each).
  EXPECT_EQ(Ask(port, 'I', "IBIS\n0\n0\n\nK=$\nK=WAR").size(), 3u);
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"K=$\"\n1\n1\n"), (Lines{"0", "30", "1"}));
  EXPECT_EQ(Ask(port, 'I', "IBIS\n0\n0\n" + terms), (Lines{"-7"}));
  EXPECT_EQ(Ask(port, 'K', "IBIS\n" + alternatives + "\n1\n1\n"), (Lines{"-7"}));
  EXPECT_EQ(Ask(port, 'G', "IBIS\nv200\n2" + mfns), (Lines{"-7"}));
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\n0\n1\n\n1\n30\n!if v200:'war' then '1' else '0' fi"), (Lines{"-7"}));
}

// Idle connections from one address, then from many, do not keep a registered
// workstation out.
TEST(HostilePeersTest, IdleConnectionsDoNotLockOthersOut) {
  TempDataFolder data;
  TalumdProcess server(data.Path());
  const int port = server.Port();
  ASSERT_EQ(Ask(port, 'A', "reader\npw"), (Lines{"0", "talumd", "[MAIN]", "BlockSocket=0"}));

  std::vector<int> idle;
  for (int i = 0; i < 1100; ++i) {
    const int fd = ConnectFrom(port, "127.0.0.2");
    if (fd >= 0) idle.push_back(fd);
  }
  EXPECT_EQ(Ask(port, 'O', "IBIS"), (Lines{"1"}));
  // A new address is served too.
  EXPECT_EQ(AskFrom("127.0.0.3", port, 'O', "IBIS"), (Lines{"1"}));
  for (const int fd : idle) close(fd);
  idle.clear();

  // From many addresses the idle ones fill what is not kept for registered
  // workstations.
  for (int address = 10; address < 60; ++address) {
    for (int i = 0; i < 40; ++i) {
      const int fd = ConnectFrom(port, "127.0.0." + std::to_string(address));
      if (fd >= 0) idle.push_back(fd);
    }
  }
  EXPECT_EQ(Ask(port, 'O', "IBIS"), (Lines{"1"}));
  for (const int fd : idle) close(fd);
}

// Bytes before a checked header, and bytes of unfinished requests together, are
// bounded.
TEST(HostilePeersTest, UnfinishedRequestsHoldBoundedMemory) {
  TempDataFolder data;
  data.Write("server/limits.ini", "[Limits]\nPendingRequestBytes=2000000\n");
  TalumdProcess server(data.Path());
  const int port = server.Port();

  // A length of 60 MB and no header: dropped after the unchecked bytes.
  const int headless = ConnectFrom(port, "127.0.0.2");
  ASSERT_GE(headless, 0);
  SendAll(headless, "60000000\nK\n" + std::string(200000, 'R'));
  bool closed = false;
  EXPECT_EQ(ReadUntilClosed(headless, 20000, &closed), "");
  EXPECT_TRUE(closed);
  close(headless);

  // A wrong password is answered as soon as the header is in.
  const std::string bad = PlainPacket('K', "IBIS\n" + std::string(3000000, 'x'), "reader", "bad");
  const int refused = ConnectFrom(port, "127.0.0.3");
  SendAll(refused, bad.substr(0, 200));
  EXPECT_EQ(ResultLines(ReadUntilClosed(refused, 20000)), (Lines{"-3333"}));
  close(refused);

  // Three requests announcing 3 MB each, with 900 KB sent: the total passes 2 MB
  // and one is told the server is busy.
  const std::string packet = PlainPacket('K', "IBIS\n" + std::string(3000000, 'x'));
  std::vector<int> slow;
  for (int i = 0; i < 3; ++i) {
    slow.push_back(ConnectFrom(port, "127.0.0.4"));
    SendAll(slow.back(), packet.substr(0, 900000));
  }
  int busy = 0;
  for (const int fd : slow) {
    const std::string answer = ReadUntilClosed(fd, 3000);
    if (!answer.empty()) {
      EXPECT_EQ(ResultLines(answer), (Lines{"-9"}));
      ++busy;
    }
    close(fd);
  }
  EXPECT_GE(busy, 1);
  EXPECT_EQ(Ask(port, 'O', "IBIS"), (Lines{"1"}));
}

// Locks need the right to write; they belong to the client number at its address
// and go with its unregistration only; the server holds a bounded number of
// registrations.
TEST(HostilePeersTest, LocksAndRegistrations) {
  TempDataFolder data;
  FillCatalogue(data, 3);
  data.Write("server/limits.ini", "[Limits]\nClients=3\n");
  TalumdProcess server(data.Path());
  const int port = server.Port();
  EXPECT_EQ(Ask(port, 'C', "IBIS\n1\n1\n\n"), (Lines{"-3336"}));  // the reader workstation
  EXPECT_EQ(Ask(port, 'C', "IBIS\n1\n1\n\n", "cataloguer", "1")[1], "1#64");
  // B with the same number from another address frees nothing.
  EXPECT_EQ(AskFrom("127.0.0.2", port, 'B', "cataloguer", "cataloguer", "1"), (Lines{"0"}));
  EXPECT_EQ(Ask(port, 'C', "IBIS\n1\n1\n\n", "cataloguer", "2"), (Lines{"-605"}));
  EXPECT_EQ(Ask(port, 'B', "cataloguer", "cataloguer", "1"), (Lines{"0"}));
  EXPECT_EQ(Ask(port, 'C', "IBIS\n1\n1\n\n", "cataloguer", "2")[1], "1#64");

  for (const char* client : {"11", "12", "13"}) {
    EXPECT_EQ(Ask(port, 'A', "reader\npw", "reader", client).front(), "0");
  }
  EXPECT_EQ(Ask(port, 'A', "reader\npw", "reader", "14"), (Lines{"-3338"}));
  EXPECT_EQ(Ask(port, 'B', "reader", "reader", "13"), (Lines{"0"}));
  EXPECT_EQ(Ask(port, 'A', "reader\npw", "reader", "14").front(), "0");
}

TEST(HostilePeersTest, LocksLapse) {
  TempDataFolder data;
  FillCatalogue(data, 1);
  data.Write("server/limits.ini", "[Limits]\nLockSeconds=1\n");
  TalumdProcess server(data.Path());
  const int port = server.Port();
  ASSERT_EQ(Ask(port, 'C', "IBIS\n1\n1\n\n", "cataloguer", "1")[1], "1#64");
  Lines taken;
  for (int i = 0; i < 100 && taken != Lines{"0", "1#64", "0#1", "200#^ATitle number 1 of the war"}; ++i) {
    usleep(100000);
    taken = Ask(port, 'C', "IBIS\n1\n1\n\n", "cataloguer", "2");
  }
  EXPECT_EQ(taken, (Lines{"0", "1#64", "0#1", "200#^ATitle number 1 of the war"}));
}

// Hashed passwords are set with talumd passwd and checked; failed log-ins of one
// address are held back, while the rightful user, from there or elsewhere, is
// answered at once.
TEST(HostilePeersTest, HashedPasswordsAndSlowFailures) {
  TempDataFolder data;
  data.Write("server/limits.ini",
             "[Limits]\nFreeLoginFailures=2\nLoginDelayMilliseconds=60000\n");
  const std::string dir = data.Path().string();
  ASSERT_EQ(RunTalumd({"passwd", "--data", dir, "reader"}, "s3cret\n"), 0);
  EXPECT_NE(RunTalumd({"passwd", "--data", dir, "nobody"}, "s3cret\n"), 0);
  TalumdProcess server(data.Path());
  const int port = server.Port();
  EXPECT_EQ(AskFrom("127.0.0.1", port, 'N', "", "reader", "1", "s3cret"), (Lines{"0"}));
  EXPECT_EQ(Ask(port, 'N', ""), (Lines{"-3333"}));  // the old password is gone
  EXPECT_EQ(Ask(port, 'N', "", "cataloguer"), (Lines{"0"}));  // a plain password still works

  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(AskFrom("127.0.0.2", port, 'N', "", "reader", "1", "guess"), (Lines{"-3333"}));
  }
  const int held = ConnectFrom(port, "127.0.0.2");
  ASSERT_GE(held, 0);
  SendAll(held, PlainPacket('N', "", "reader", "guess", "1"));
  EXPECT_EQ(AskFrom("127.0.0.2", port, 'N', "", "reader", "1", "s3cret"), (Lines{"0"}));
  EXPECT_EQ(AskFrom("127.0.0.1", port, 'N', "", "reader", "1", "s3cret"), (Lines{"0"}));
  EXPECT_FALSE(Readable(held));  // the third failure is still held back
  close(held);
}

}  // namespace
}  // namespace talum::testing
