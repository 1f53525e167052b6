// Placing orders against a real talumd serving the demo library, each test with
// an order database of its own: an ordinary order and its duplicate, the issues
// of a periodical, an article ordered as its source, a retro-fund description,
// the readers who may not order or have reached the allowance, and a write the
// server refuses.
#include "reader/order_composer.h"

#include <gtest/gtest.h>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/record.h"
#include "reader_profile_test.h"

namespace talum {
namespace {

constexpr std::string_view kWholeRecord = "mpl,&ZUDUDA('+0')";

std::tm FixedTime() {
  std::tm time{};
  time.tm_year = 126;
  time.tm_mon = 2;
  time.tm_mday = 15;
  time.tm_hour = 10;
  time.tm_min = 20;
  time.tm_sec = 30;
  return time;
}

class OrderComposerTest : public testing::ReaderProfileTest {
 protected:
  void SetUp() override {
    ReaderProfileTest::SetUp();
    if (Stopped()) return;
    composer_ = std::make_unique<OrderComposer>(*workstation_, FixedTime);
  }
  void PrepareServer() override { talumd_.OwnDatabase("RQST"); }

  AnswerList FirstRecord(const std::string& database, const std::string& expression) {
    AnswerList answer;
    EXPECT_EQ(Search(workstation_->engine(), database, expression, 1, answer, kWholeRecord, 1), kExchangeOk);
    AnswerList record;
    if (answer.size() > 2) StoredLineToRec(answer[2].text, record);
    return record;
  }
  std::vector<AnswerList> Orders(const std::string& expression) {
    AnswerList answer;
    EXPECT_EQ(Search(workstation_->engine(), "RQST", expression, 0, answer, kWholeRecord, 1), kExchangeOk);
    std::vector<AnswerList> orders;
    for (size_t i = 2; i < answer.size(); ++i) {
      orders.emplace_back();
      StoredLineToRec(answer[i].text, orders.back());
    }
    return orders;
  }
  static std::string Field(const AnswerList& record, int tag, int occurrence = 1) {
    return RecFieldValue(record, RecFindField(record, tag, occurrence));
  }
  OrderRequest Request(AnswerList record) const {
    OrderRequest request;
    request.record = std::move(record);
    request.database = "CAT";
    request.notes = "к пятнице";
    request.place = "ЧЗ - Читальный зал";
    return request;
  }

  std::unique_ptr<OrderComposer> composer_;
};

// 1001 orders a free copy: the order holds the item, the reader, the note and
// the place; the same order again is refused as existing and writes nothing.
TEST_F(OrderComposerTest, AnOrdinaryOrderAndItsDuplicate) {
  LogInReader("1001");
  const AnswerList book = FirstRecord("CAT", "\"V=PAZK\"");
  const std::string code = Field(book, 903);
  ASSERT_FALSE(code.empty());
  EXPECT_TRUE(composer_->MayOrder());
  const std::optional<std::vector<std::string>> information = composer_->Information(book, "CAT");
  ASSERT_TRUE(information);
  EXPECT_EQ(information->front(), "Шифр: " + code);

  EXPECT_EQ(composer_->ComposeAndWrite(Request(book)), 1);
  composer_->ReportResult(1);
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(157)});
  const std::vector<AnswerList> orders = Orders("\"RR=1001/" + code + "\"");
  ASSERT_EQ(orders.size(), 1u);
  const AnswerList& order = orders.front();
  EXPECT_EQ(Field(order, 903), code);
  EXPECT_EQ(Field(order, 30), "1001");
  EXPECT_EQ(Field(order, 31), "Иванов Пётр Сергеевич (студент)");
  EXPECT_EQ(Field(order, 101), "к пятнице");
  EXPECT_EQ(Field(order, 102), "ЧЗ");
  EXPECT_EQ(Field(order, 40), "03-15-2026  10:20:30");
  EXPECT_EQ(Field(order, 1), "CAT");
  EXPECT_FALSE(Field(order, 201).empty());
  EXPECT_EQ(Orders("\"RI=1001\"").size(), 2u) << "one unserved order at start, this one now";

  prompt_.records.clear();
  EXPECT_EQ(composer_->ComposeAndWrite(Request(book)), kNothingWritten);
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(192) + " " + code + " - заказ уже существует"});
  EXPECT_EQ(Orders("\"RR=1001/" + code + "\"").size(), 1u);
}

// Issues 1-3 and 99 of 2020 of "Новый мир": one order per issue in the
// catalogue (99 is not), each under the issue's code with its description; the
// same issues again exist, and nothing is ordered.
TEST_F(OrderComposerTest, APeriodicalIssueByIssue) {
  LogInReader("1001");
  const AnswerList journal = FirstRecord("CAT", "\"I=НМ\"");
  ASSERT_TRUE(composer_->IsPeriodical(journal));
  OrderRequest request = Request(journal);
  request.additional = "^Q2020^H1,2,3,99";
  EXPECT_EQ(composer_->ComposeAndWrite(request), 3);
  composer_->ReportResult(3);
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(158) + "3"});
  const std::vector<AnswerList> orders = Orders("\"RR=1001/НМ/2020/$\"");
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(Field(orders[1], 903), "НМ/2020/2");
  EXPECT_EQ(Field(orders[1], 100), "Год: 2020 Номер: 2");
  EXPECT_EQ(Field(orders[1], 102), "ЧЗ");

  prompt_.records.clear();
  request.additional = "^Q2020^H2,3";
  EXPECT_EQ(composer_->ComposeAndWrite(request), 0);
  EXPECT_EQ(Notices().size(), 2u) << "each existing issue is named";
  // A single issue absent from the catalogue: nothing to order, and the reader is told so.
  request.additional = "^Q2020^H99";
  EXPECT_EQ(composer_->ComposeAndWrite(request), 0);
  request.additional = "";
  EXPECT_EQ(composer_->ComposeAndWrite(request), 0);
  // One present issue alone is answered as a single term.
  request.additional = "^Q2020^H4";
  EXPECT_EQ(composer_->ComposeAndWrite(request), 1);
}

// An article is ordered under its source's code; a record without kind and
// code is a retro-fund description, written with its description field.
TEST_F(OrderComposerTest, AnArticleAsItsSourceAndARetroFundDescription) {
  LogInReader("1004");
  const AnswerList article = FirstRecord("CAT", "\"V=ASP\"");
  const std::string source = SubfieldValue(Field(article, 463), 'W');
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(composer_->ComposeAndWrite(Request(article)), 1);
  EXPECT_EQ(Orders("\"RR=1004/" + source + "\"").size(), 1u);

  AnswerList retro;
  RecNew(retro);
  RecInsertField(retro, 200, 0, "^AР2 Б12^BБлок А. А.^CСтихи о Прекрасной Даме^D1905");
  OrderRequest request = Request(retro);
  request.additional = std::string(kRetroOrder);
  EXPECT_EQ(composer_->ComposeAndWrite(request), 1);
  EXPECT_EQ(composer_->ComposeAndWrite(request), 1) << "no existence check for the retro fund";
  const std::vector<AnswerList> orders = Orders("\"RR=1004/Р2 Б12\"");
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(Field(orders[0], 200), "^AР2 Б12^BБлок А. А.^CСтихи о Прекрасной Даме^D1905");
  EXPECT_EQ(Field(orders[0], 201), Field(orders[0], 200));
  EXPECT_EQ(Field(orders[0], 100), "ЗАКАЗ ПО РЕТРОФОНДУ");
}

// The retro-fund check format of the demo: a missing title is an error, a
// missing year a warning; a complete description has no findings.
TEST_F(OrderComposerTest, TheRetroFundCheck) {
  AnswerList retro;
  RecNew(retro);
  RecInsertField(retro, 200, 0, "^BБлок А. А.");
  const CheckFindings missing = composer_->CheckRetroRecord(retro);
  EXPECT_TRUE(missing.error);
  EXPECT_EQ(missing.Joined(), "Не указано заглавие издания Не указан год издания");
  RecSetField(retro, RecFindField(retro, 200, 1), "^BБлок А. А.^CСтихи о Прекрасной Даме");
  const CheckFindings warning = composer_->CheckRetroRecord(retro);
  EXPECT_FALSE(warning.error);
  EXPECT_EQ(warning.texts, std::vector<std::string>{"Не указан год издания"});
  RecSetField(retro, RecFindField(retro, 200, 1), "^BБлок А. А.^CСтихи о Прекрасной Даме^D1905");
  EXPECT_TRUE(composer_->CheckRetroRecord(retro).empty());
}

// 1002 has overdue books: message 155. 1005 has as many unserved orders as
// the profile allows. 1004 has none: the dictionary's next term is 1005's,
// which is not 1004's to count.
TEST_F(OrderComposerTest, ReadersWhoMayNotOrderAndTheAllowance) {
  ReaderCheck check(*workstation_);
  ASSERT_TRUE(check.FullCheck("1002"));
  workstation_->reader().identifier = "1002";
  prompt_.records.clear();
  EXPECT_FALSE(composer_->MayOrder());
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(155)});

  LogInReader("1005");
  EXPECT_FALSE(composer_->MayOrder());
  EXPECT_EQ(Notices(), std::vector<std::string>{"Вы создали максимально возможное кол-во ЗАКАЗОВ"});

  LogInReader("1004");
  EXPECT_TRUE(composer_->MayOrder());
  LogInReader("1001");
  EXPECT_TRUE(composer_->MayOrder());
  EXPECT_TRUE(Notices().empty());
}

// The order database named by the profile is one the workstation may not
// write: the refusal is reported as an order not made.
class RefusedWriteTest : public OrderComposerTest {
  void PrepareServer() override {
    OrderComposerTest::PrepareServer();
    talumd_.ReplaceInFile("server/workstations.ini", "Write=RQST", "Write=CAT");
  }
};

TEST_F(RefusedWriteTest, ARefusedWriteIsAnOrderNotMade) {
  LogInReader("1004");
  const AnswerList book = FirstRecord("CAT", "\"V=PAZK\"");
  EXPECT_EQ(composer_->ComposeAndWrite(Request(book)), 0);
  composer_->ReportResult(0);
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(156)});
  const AnswerList journal = FirstRecord("CAT", "\"I=НМ\"");
  OrderRequest request = Request(journal);
  request.additional = "^Q2020^H5,6";
  EXPECT_EQ(composer_->ComposeAndWrite(request), 0);
}

}  // namespace
}  // namespace talum
