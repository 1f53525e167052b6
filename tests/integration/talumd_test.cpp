// The real talumd on a loopback port, spoken to with raw sockets.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "talumd_process.h"

namespace talum::testing {
namespace {

using Lines = std::vector<std::string>;

std::string NewRecord(const std::string& title) {
  // A new record: two zero header lines, then field 200, with \x1F\x1E closing each line.
  return "0#0\x1F\x1E" "0#0\x1F\x1E" "200#" + title + "\x1F\x1E";
}

Lines Ask(int port, char command, const std::string& params, const std::string& user = "reader") {
  // Ask keeps the default client 4242 and sequence 1 on both sides, so ResultLines checks the echo
  // of the same values.
  return ResultLines(SendBytes(port, PlainPacket(command, params, user)));
}

TEST(TalumdTest, HelpAndBadArguments) {
  EXPECT_EQ(RunTalumd({"--help"}), 0);
  EXPECT_NE(RunTalumd({"--no-such-option"}), 0);
  EXPECT_NE(RunTalumd({"--data", "/nonexistent/folder"}), 0);
  // Unknown options, a missing data folder and an import without database or file all give a
  // non-zero status.
  EXPECT_NE(RunTalumd({"import", "--data", "/tmp"}), 0);
}

TEST(TalumdTest, RegisterWriteReadBackAndPermissions) {
  TempDataFolder data;
  TalumdProcess server(data.Path());
  const int port = server.Port();
  // A good login answers 0, the server name and the lines of the reader profile; a wrong password
  // answers -3333.
  EXPECT_EQ(Ask(port, 'A', "reader\npw"), (Lines{"0", "talumd", "[MAIN]", "BlockSocket=0"}));
  EXPECT_EQ(Ask(port, 'A', "reader\nbad"), (Lines{"-3333"}));

  // Writing a record with MFN 0 stores it as MFN 1, and 1#0 is the answer.
  EXPECT_EQ(Ask(port, 'D', "IBIS\n0\n1\n" + NewRecord("Anna Karenina"), "cataloguer"),
            (Lines{"0", "1#0"}));
  EXPECT_EQ(Ask(port, 'C', "IBIS\n1\n0\n\n"), (Lines{"0", "1#0", "0#1", "200#Anna Karenina"}));
  // Rewriting MFN 1 with its version 1 succeeds, and the read back shows version 2.
  EXPECT_EQ(Ask(port, 'D', "IBIS\n0\n1\n1#0\x1F\x1E" "0#1\x1F\x1E" "200#Resurrection\x1F\x1E",
                "cataloguer"),
            (Lines{"0", "1#0"}));
  EXPECT_EQ(Ask(port, 'C', "IBIS\n1\n0\n\n"), (Lines{"0", "1#0", "0#2", "200#Resurrection"}));
  // After one record 'O' answers 2, one above the highest MFN.
  EXPECT_EQ(Ask(port, 'O', "IBIS"), (Lines{"2"}));

  // The reader workstation writes orders but not the catalogue.
  EXPECT_EQ(Ask(port, 'D', "IBIS\n0\n1\n" + NewRecord("x")), (Lines{"-3336", "-3336"}));
  EXPECT_EQ(Ask(port, 'D', "RQST\n0\n1\n" + NewRecord("order")), (Lines{"0", "1#0"}));
  // The file's lines come back joined by \x1F\x1E into one result line.
  EXPECT_EQ(Ask(port, 'L', "1..dbnam.mnu"),
            (Lines{"IBIS\x1F\x1E" "Catalogue\x1F\x1ERQST\x1F\x1EOrders\x1F\x1E*****\x1F\x1E"}));
}

TEST(TalumdTest, GatewayFraming) {
  TempDataFolder data;
  TalumdProcess server(data.Path());
  const std::string plain = PlainPacket('O', "IBIS");
  // The gateway body is the plain packet without its length line, followed by the end marker,
  // inside an HTTP POST whose Content-length counts it.
  const std::string body = plain.substr(plain.find('\n') + 1) + "\r\nTALUM_END_REQUEST";
  const std::string request = "POST /cgi-bin/wwwtalum.exe HTTP/1.1\r\nUser-Agent: DREMO/Talum64\r\n"
                              "Host: 127.0.0.1:80\r\nAccept: *.*\r\nContent-length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  const std::string answer = SendBytes(server.Port(), request);
  const std::string start = "TALUM_START_REQUEST\r\n";
  const size_t begin = answer.find(start);
  ASSERT_NE(begin, std::string::npos) << answer;
  ASSERT_TRUE(answer.ends_with("TALUM_END_REQUEST"));
  // 17 is the length of TALUM_END_REQUEST, cut from the end to leave the plain answer.
  const std::string inner = answer.substr(begin + start.size(),
                                          answer.size() - begin - start.size() - 17);
  // 'O' on the empty IBIS answers 1.
  EXPECT_EQ(ResultLines(inner), (Lines{"1"}));
}

TEST(TalumdTest, BadPacketsLeaveTheServerUp) {
  TempDataFolder data;
  TalumdProcess server(data.Path());
  const int port = server.Port();
  // No length line, a huge length, a negative length, 30 announced with 8 bytes sent, NUL bytes
  // and a non-numeric Content-length must each get the connection closed with no answer.
  for (const std::string& bad :
       {std::string("hello\r\n\r\n"), std::string("999999999999\n"), std::string("-1\nK\n"),
        std::string("30\nK\nR\nK\n"), std::string("\0\0\0\0", 4),
        std::string("POST / HTTP/1.1\r\nContent-length: zz\r\n\r\n")}) {
    EXPECT_EQ(SendBytes(port, bad), "");
  }
  // An unbalanced search expression answers -4; the 'N' afterwards shows the server still serves.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"K=((\n0\n1\n"), (Lines{"-4"}));
  EXPECT_EQ(Ask(port, 'N', ""), (Lines{"0"}));
}

TEST(TalumdTest, ManyClientsAtOnce) {
  TempDataFolder data;
  TalumdProcess server(data.Path());
  const int port = server.Port();
  constexpr int kClients = 16;
  constexpr int kRequests = 10;
  std::atomic<int> good{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int r = 0; r < kRequests; ++r) {
        // Each thread has its own client id, 1000 + c, and sequences 1 to 10, so ResultLines can
        // tell whether an answer came back to the wrong request.
        const std::string client = std::to_string(1000 + c);
        const std::string sequence = std::to_string(r + 1);
        const auto lines = ResultLines(
            SendBytes(port, PlainPacket('D', "RQST\n0\n1\n" + NewRecord("order"), "reader", "pw",
                                        client, sequence)),
            client, sequence);
        if (lines.size() == 2 && lines[0] == "0") ++good;
      }
    });
  }
  for (auto& thread : clients) thread.join();
  EXPECT_EQ(good.load(), kClients * kRequests);
  // 16 × 10 = 160 new orders, so the next MFN is 161.
  EXPECT_EQ(Ask(port, 'O', "RQST"), (Lines{std::to_string(kClients * kRequests + 1)}));
}

TEST(TalumdTest, ImportThenServe) {
  TempDataFolder data;
  // Lines "#tag: value" build a record, and ***** ends it.
  data.Write("import.txt", "#200: War and peace\n#700: ^ATolstoy\n*****\n#200: Demons\n*****\n");
  const std::string dir = data.Path().string();
  // The lowercase database name still finds IBIS.
  EXPECT_EQ(RunTalumd({"import", "--data", dir, "--db", "ibis", dir + "/import.txt"}), 0);
  EXPECT_EQ(RunTalumd({"reindex", "--data", dir, "--db", "IBIS"}), 0);
  // An unknown database makes the import fail.
  EXPECT_NE(RunTalumd({"import", "--data", dir, "--db", "NOSUCH", dir + "/import.txt"}), 0);
  TalumdProcess server(data.Path());
  EXPECT_EQ(Ask(server.Port(), 'C', "IBIS\n1\n0\n\n"),
            (Lines{"0", "1#0", "0#1", "200#War and peace", "700#^ATolstoy"}));
  // Two imported records, so 'O' answers 3.
  EXPECT_EQ(Ask(server.Port(), 'O', "IBIS"), (Lines{"3"}));
}

// Indexing, searches, formats on the server and sequential search, all through the
// format engine with the database's own indexing table and format files.
TEST(TalumdTest, IndexedSearchAndFormats) {
  TempDataFolder data;
  data.Write("db/IBIS/index.fst",
             "* keywords, titles, authors\n"
             "200 4 |K=|v200^a\n"
             "200 0 |T=|v200^a\n"
             "700 0 (|A=|v700^a/)\n"
             "330 4 |KT=|v330\n");
  data.Write("db/IBIS/brief.pft", "v700^a,| - |v200^a");
  data.Write("import.txt",
             "#200: ^AWar and peace\n#700: ^ATolstoy\n#330: A novel of the war of 1812\n*****\n"
             "#200: ^APeace treaty\n#700: ^ASmith\n#700: ^ATolstoy\n*****\n"
             "#200: ^AWartime diary\n#920: J\n*****\n");
  const std::string dir = data.Path().string();
  ASSERT_EQ(RunTalumd({"import", "--data", dir, "--db", "IBIS", dir + "/import.txt"}), 0);
  // A rebuilt dictionary is the one the import made.
  ASSERT_EQ(RunTalumd({"reindex", "--data", dir, "--db", "IBIS"}), 0);
  TalumdProcess server(data.Path());
  const int port = server.Port();

  // Three dictionary terms from K= on, each as count#term: PEACE is in records 1 and 2, so
  // 2#K=PEACE.
  EXPECT_EQ(Ask(port, 'H', "IBIS\nK=\n3"), (Lines{"0", "1#K=AND", "1#K=DIARY", "2#K=PEACE"}));
  // A start of 255 \xFF bytes sorts after every term, so the two terms listed are the last T=
  // entries, highest first.
  EXPECT_EQ(Ask(port, 'P', "IBIS\n" + std::string(255, '\xFF') + "\n2"),
            (Lines{"0", "1#T=WARTIME DIARY", "1#T=WAR AND PEACE"}));
  // K=WAR$ matches WAR and WARTIME (records 1 and 3); with A=TOLSTOY (records 1 and 2) only record
  // 1 remains, shown in the brief format.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"K=WAR$\" * \"A=TOLSTOY\"\n0\n1\n@brief"),
            (Lines{"0", "1", "1#Tolstoy - War and peace"}));
  // PEACE is in records 1 and 2 and WAR only in 1, so ^ leaves record 2; the line holds the whole
  // stored record ahead of the formatted title.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"K=PEACE\" ^ \"K=WAR\"\n0\n1\nmpl,&ZUDUDA('+0')'&&&&&'v200^a"),
            (Lines{"0", "1",
                   "2#0\x1F\x1E" "2#0\x1F\x1E" "0#1\x1F\x1E" "200#^APeace treaty\x1F\x1E"
                   "700#^ASmith\x1F\x1E" "700#^ATolstoy&&&&&Peace treaty"}));
  // @BRIEF finds brief.pft; record 2's two 700 fields run together, and record 3 has none, so its
  // line starts with " - ".
  EXPECT_EQ(Ask(port, 'G', "IBIS\n@BRIEF\n2\n2\n3"),
            (Lines{"0", "2#SmithTolstoy - Peace treaty", "3# - Wartime diary"}));
  // References to other records and dictionary look-ups resolve on the server.
  EXPECT_EQ(Ask(port, 'G', "IBIS\nv200^a,' / ',ref(l('T=Peace treaty'),v700^a+|; |)\n1\n1"),
            (Lines{"0", "1#War and peace / Smith; Tolstoy"}));
  // ref(3, ...) gives record 3's title, and a term not in the dictionary has l() equal to 0.
  EXPECT_EQ(Ask(port, 'G', "IBIS\nref(3,v200^a),if l('K=NOSUCH')=0 then '|none' fi\n1\n1"),
            (Lines{"0", "1#Wartime diary|none"}));
  // Sequential search: a format giving "1" for the records kept, over an MFN range,
  // alone or within the records an expression finds.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\n0\n1\n\n1\n3\n!if v920='J' then '1' else '0' fi"), (Lines{"0", "1", "3"}));
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\n0\n1\n\n1\n3\n*!(if v920='J' then '1' else '0' fi)"),
            (Lines{"0", "1", "3"}));
  // An unmatched fi answers -5 here and in the 'G' below.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\n0\n1\n\n1\n3\nif v920='J' then '1' fi fi"), (Lines{"-5"}));
  EXPECT_EQ(Ask(port, 'G', "IBIS\nif then\n1\n1"), (Lines{"-5"}));
  // Within A=TOLSTOY (records 1 and 2), only record 1 has field 330.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"A=TOLSTOY\"\n0\n1\n\n1\n3\nif p(v330) then '1' fi"), (Lines{"0", "1", "1"}));
  // Full text: the words of the query under the prefix, with truncation when
  // morphology is on.
  EXPECT_EQ(Ask(port, 'R', "IBIS\n\n0\n1\n\n0\n0\n\nnovel war\x1F\x1F" "0\x1FKT=\x1F-1\x1F\x1F" "100"),
            (Lines{"0", "1", "1"}));
  // A rewrite reindexes the record in the same transaction.
  EXPECT_EQ(Ask(port, 'D', "IBIS\n0\n1\n3#0\x1F\x1E" "0#1\x1F\x1E" "200#^AWartime letters\x1F\x1E",
                "cataloguer"),
            (Lines{"0", "3#0"}));
  // The OR of the old and the new title word finds record 3 just once.
  EXPECT_EQ(Ask(port, 'K', "IBIS\n\"K=DIARY\" + \"K=LETTERS\"\n0\n1\n"), (Lines{"0", "1", "3"}));
}

// Menus and formats edited on disk while the server runs show in the next request.
TEST(TalumdTest, FilesEditedWhileServingShowInTheNextRequest) {
  TempDataFolder data;
  data.Write("db/IBIS/names.mnu", "A\r\nFirst\r\n*****\r\n");
  data.Write("db/IBIS/show.pft", "&uf('Knames.mnu|A')");
  TalumdProcess server(data.Path());
  // Every request is the same, so each change in the answer comes only from the files rewritten
  // between requests.
  const std::string request = "IBIS\n@show\n-2\n0#0\x1F\x1E" "0#0";
  EXPECT_EQ(Ask(server.Port(), 'G', request), (Lines{"0", "First"}));
  // The new menu text shows without a restart, and so does the new show.pft below.
  data.Write("db/IBIS/names.mnu", "A\r\nSecond text\r\n*****\r\n");
  EXPECT_EQ(Ask(server.Port(), 'G', request), (Lines{"0", "Second text"}));
  data.Write("db/IBIS/show.pft", "'[',&uf('Knames.mnu|A'),']'");
  EXPECT_EQ(Ask(server.Port(), 'G', request), (Lines{"0", "[Second text]"}));
}

// Records acknowledged before a kill -9 are all there after a restart.
TEST(TalumdTest, AcknowledgedWritesSurviveKill9) {
  TempDataFolder data;
  std::map<int, std::string> acknowledged;  // MFN -> title
  // The map is shared by the writer thread and the waiting loop, so every access takes the mutex.
  std::mutex mutex;
  {
    TalumdProcess server(data.Path());
    const int port = server.Port();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
      // The stop flag or a failed answer ends the loop; the 5000 cap bounds it.
      for (int i = 0; i < 5000 && !stop; ++i) {
        const std::string title = "Record " + std::to_string(i);
        const auto lines = Ask(port, 'D', "RQST\n0\n1\n" + NewRecord(title));
        if (lines.size() != 2 || lines[0] != "0") break;  // the server is gone
        std::lock_guard lock(mutex);
        acknowledged[std::stoi(lines[1])] = title;
      }
    });
    // Spins until 40 writes are acknowledged, so the kill lands on a database with data and the
    // writer still running.
    while (true) {
      {
        std::lock_guard lock(mutex);
        if (acknowledged.size() >= 40) break;
      }
      std::this_thread::yield();
    }
    server.Kill9();  // while the writer is still sending
    stop = true;
    writer.join();
  }
  TalumdProcess restarted(data.Path());
  ASSERT_GE(acknowledged.size(), 40u);
  for (const auto& [mfn, title] : acknowledged) {
    // An acknowledged record must read back as four lines whose last is its own title.
    const auto lines = Ask(restarted.Port(), 'C', "RQST\n" + std::to_string(mfn) + "\n0\n\n");
    ASSERT_EQ(lines.size(), 4u) << "MFN " << mfn;
    EXPECT_EQ(lines[3], "200#" + title);
  }
}

}  // namespace
}  // namespace talum::testing
