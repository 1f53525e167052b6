// The query area against a real talumd serving the demo library: terms taken
// from the dictionary or typed, searched with every operator, truncated and
// exact; the expression recorded in the history, the hit count checked
// against the server's own count of that expression, the query selector's
// new item; references, narrowing, term expansion, link queries and the
// message boxes of the query area.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "net/commands.h"
#include "records/code_page.h"
#include "records/deflexion.h"
#include "search/qt_diction_panel.h"
#include "search/ogr_form.h"
#include "search/qt_query_panel.h"
#include "search/sequential_query.h"
#include "station/qt_window_passes.h"
#include "started_main_window.h"
#include "widgets/qt_selector_combo_box.h"

namespace talum {
namespace {

// Each test starts from a main window with the CAT catalogue open. The expected prefixes, kind
// names and message numbers below assume that catalogue.
class QueryPanelTest : public testing::StartedMainWindowTest {
 protected:
  void SetUp() override {
    StartedMainWindowTest::SetUp();
    // When the base fixture reports Stopped, SetUp returns before its assertions and before panel_
    // is set.
    if (Stopped()) return;
    ASSERT_EQ(main_->openedDatabase()->name, "CAT");
    panel_ = main_->queryPanel();
  }

  QTableWidget* Dictionary() const { return main_->panels().DictionStringGrid; }
  QTableWidget* Terms() const { return main_->panels().TermGrid; }
  QPushButton* Button(const char* name) const { return main_->findChild<QPushButton*>(name); }

  // Types the beginning of a term into the dictionary key field and returns
  // the dictionary term selected after the typing pause.
  std::string Locate(const std::string& beginning) {
    QLineEdit* key = main_->panels().DictionKeyEdit;
    key->setText(QString::fromStdString(beginning));
    // The dictionary shows terms upper-cased, so the wait compares against the upper-cased
    // beginning.
    const std::string upper = Utf8UpperCase(beginning);
    std::string term;
    // Polls column 1 of the current dictionary row for up to 5000 ms. On timeout the failure names
    // the beginning, and whatever term is shown is returned.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          const QTableWidgetItem* item = Dictionary()->item(Dictionary()->currentRow(), 1);
          term = item ? item->text().toStdString() : std::string();
          return term.starts_with(upper);
        },
        5000))
        << beginning;
    return term;
  }

  std::vector<std::string> TermTexts() const {
    std::vector<std::string> texts;
    for (const QueryTerm& row : panel_->Terms()) texts.push_back(row.text);
    while (!texts.empty() && texts.back().empty()) texts.pop_back();
    return texts;
  }

  // The server's own count for an expression (references expanded as the
  // search operation does).
  int ServerHits(const std::string& expression, const std::string& database = "CAT") {
    AnswerList answer;
    const std::optional<std::string> expanded = main_->queryHistory().ExpandReferences(expression);
    // Returns -1 when the references cannot be expanded, the search does not return 1, or the
    // answer has no second line. The count is read from answer[1].
    if (!expanded || Search(workstation_->engine(), database, *expanded, 1, answer, "", 1) != 1 || answer.size() < 2)
      return -1;
    return std::stoi(answer[1].text);
  }

  // Types into row `row` of the term grid and presses Enter.
  void TypeTerm(int row, const QString& text) {
    Terms()->setCurrentCell(row, 0);
    // A key on the grid opens the cell editor with that first character. The rest of the text is
    // then sent to the editor itself.
    QTest::sendKeyEvent(QTest::Click, Terms(), Qt::Key_A, text.left(1), Qt::NoModifier);  // opens the editor
    auto* editor = Terms()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    for (const QChar c : text.mid(1)) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_A, QString(c), Qt::NoModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);  // the editor closes and the next row becomes current
  }

  void Run() { QTest::mouseClick(main_->panels().RunQueryBitBtn, Qt::LeftButton); }

  // The newest query: its history row and the selector item that shows it.
  const QueryRow& CheckNewQuery(int number, const std::string& database = "CAT") {
    const QueryRow& row = main_->queryHistory().Row(number);
    EXPECT_TRUE(main_->queryHistory().Used(number));
    EXPECT_EQ(row.database, database);
    TSelectorComboBox* queries = main_->querySelector();
    EXPECT_EQ(queries->currentIndex(), queries->count() - 1);
    EXPECT_EQ(queries->currentData().toInt(), number);
    EXPECT_EQ(queries->currentText().toStdString(), row.description + " - " + std::to_string(row.hits));
    EXPECT_EQ(panel_->resultText().toStdString(), std::to_string(row.hits));
    EXPECT_EQ(panel_->happyShown(), row.hits > 0);
    EXPECT_EQ(panel_->sadShown(), row.hits == 0);
    return row;
  }

  QueryPanel* panel_ = nullptr;
};

TEST_F(QueryPanelTest, TwoDictionaryTermsWithEveryOperatorTruncatedAndExact) {
  ASSERT_EQ(main_->dictionarySelector()->currentIndex(), 0);  // keywords: all five operators
  const std::string first = Locate("истор");
  // The button takes the located term into the first free row.
  QTest::mouseClick(Button("SelectTermBitBtn"), Qt::LeftButton);
  const std::string second = Locate("город");
  Dictionary()->setFocus();
  QTest::keyClick(Dictionary(), Qt::Key_Return);  // Enter in the dictionary takes the term too
  ASSERT_EQ(TermTexts(), (std::vector<std::string>{first, second}));
  EXPECT_EQ(panel_->Terms()[0].prefix, "K=");
  EXPECT_EQ(panel_->Terms()[0].qualifier, 0) << "the keyword kind's first qualifier";

  // Message numbers 37, 38, 39, 1019 and 1020 are the operator words for ops 0 to 4, matching the
  // symbols in `joined`.
  const std::string joined[] = {"+", "*", "^", "(F)", " . "};
  const int words[] = {37, 38, 39, 1019, 1020};
  int number = 0;
  // 2 truncation modes × 5 operators give 10 queries, numbered 1 to 10 in history order. The terms
  // are cleared and retaken each time.
  for (const bool truncate : {true, false}) {
    // Button 0 of the truncation group is truncated search, button 1 exact.
    panel_->truncationGroup()->button(truncate ? 0 : 1)->click();
    for (int op = 0; op < 5; ++op) {
      panel_->ClearTerms(false);
      panel_->TakeTerm(first);
      panel_->TakeTerm(second);
      panel_->operatorGroup()->button(op)->click();
      Run();
      const QueryRow& row = CheckNewQuery(++number);
      // Truncated keywords lose their endings first (DeflexKW is set for the catalogue).
      const std::string a = truncate ? RemoveEnding(first) + "$" : first;
      const std::string b = truncate ? RemoveEnding(second) + "$" : second;
      EXPECT_EQ(row.expression, "\"K=" + a + "\"" + joined[op] + "\"K=" + b + "\"");
      EXPECT_EQ(row.description, "\"" + a + "\" " + workstation_->Message(words[op]) + " \"" + b + "\" (" +
                                     main_->dictionarySelector()->itemText(0).toStdString() + ")");
      // The recorded hit count must equal the server's own count of the recorded expression.
      EXPECT_EQ(row.hits, ServerHits(row.expression)) << row.expression;
      EXPECT_EQ(row.kind, 0);
      EXPECT_EQ(row.highlight_words, (std::vector<std::string>{truncate ? RemoveEnding(first) : first,
                                                                truncate ? RemoveEnding(second) : second}));
    }
  }
  // Query 1 is the truncated OR of both terms.
  EXPECT_GT(main_->queryHistory().Row(1).hits, 0) << "or finds the records of either term";
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(QueryPanelTest, ReferencesNarrowingAndAChangeOfKind) {
  const std::string history = Locate("истор");
  panel_->TakeTerm(history);
  Run();
  const QueryRow& first = CheckNewQuery(1);
  ASSERT_GT(first.hits, 0);

  // "#1" typed, a dictionary term below it, joined by AND.
  panel_->ClearTerms(false);
  TypeTerm(0, "#1");
  // After Enter the editor closes on row 0, so TakeTerm fills row 1 next.
  EXPECT_EQ(Terms()->currentRow(), 1) << "Enter moves to the next row";
  const std::string town = Locate("город");
  panel_->TakeTerm(town);
  panel_->operatorGroup()->button(1)->click();
  Run();
  const QueryRow& referring = CheckNewQuery(2);
  const std::string town_part = "\"K=" + RemoveEnding(town) + "$\"";
  EXPECT_EQ(referring.expression, "#1*" + town_part);
  // The server cannot read "#1", so the reference is compared by wrapping query 1's expression in
  // parentheses in its place.
  EXPECT_EQ(referring.hits, ServerHits("(" + first.expression + ")*" + town_part));
  EXPECT_EQ(referring.highlight_words, std::vector<std::string>{RemoveEnding(town)}) << "references are not highlighted";

  // The same by narrowing query 1.
  panel_->ClearTerms(false);
  panel_->TakeTerm(town);
  panel_->operatorGroup()->button(0)->click();
  TSelectorComboBox* narrow = panel_->narrowSelector();
  narrow->showPopup();
  // Item 0 is the entry that narrows by nothing, so a history query must sit above it.
  const int item = narrow->findData(1);
  ASSERT_GT(item, 0);
  narrow->hidePopup();
  narrow->setCurrentIndex(item);
  Run();
  const QueryRow& narrowed = CheckNewQuery(3);
  // Narrowing joins with AND (message 38) although OR was chosen, which is why its count equals
  // the "#1*" query's.
  EXPECT_EQ(narrowed.expression, "#1*(" + town_part + ")");
  EXPECT_EQ(narrowed.description.rfind("#1 " + workstation_->Message(38) + " (\"", 0), 0u) << narrowed.description;
  EXPECT_EQ(narrowed.hits, referring.hits);

  // Another kind clears the terms but the references.
  panel_->ClearTerms(false);
  TypeTerm(0, "#2");
  panel_->TakeTerm(town);
  // Switching to the author kind keeps only the reference, and re-prefixes its row with "A=".
  main_->dictionarySelector()->setCurrentIndex(1);
  EXPECT_EQ(TermTexts(), std::vector<std::string>{"#2"});
  EXPECT_EQ(panel_->Terms()[0].prefix, "A=");
  EXPECT_TRUE(prompt_.records.empty());
}

TEST_F(QueryPanelTest, AuthorTermsAreExpandedThroughTheAuthorityFile) {
  main_->dictionarySelector()->setCurrentIndex(1);  // authors, expanded through ATHR
  const std::string author = Locate("пушкин");
  panel_->TakeTerm(author);
  Run();
  const QueryRow& row = CheckNewQuery(1);
  EXPECT_EQ(row.expression.rfind("(\"A=", 0), 0u) << row.expression;
  // The group must hold the located author itself, truncated, and at least one more "+"-joined
  // form from the authority file.
  EXPECT_NE(row.expression.find("\"A=" + author + "$\""), std::string::npos) << row.expression;
  EXPECT_NE(row.expression.find("$\"+\"A="), std::string::npos) << "the name's other forms: " << row.expression;
  EXPECT_EQ(row.hits, ServerHits(row.expression));
  // The group ORs the author's forms, so it finds at least as many records as the name alone.
  EXPECT_GE(row.hits, ServerHits("\"A=" + author + "$\""));
}

TEST_F(QueryPanelTest, MessageBoxesAndTheHintAfterAnEmptyResult) {
  // With no terms, Run shows message 148 under caption 138 and records no query.
  Run();
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, workstation_->Message(138));
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(148));
  EXPECT_EQ(prompt_.records[0].icon, PromptIcon::kExclamation);
  EXPECT_FALSE(main_->queryHistory().Used(1));

  // One term per grid row fills the grid without a prompt. The next term is refused with message
  // 147.
  for (int row = 0; row < Terms()->rowCount(); ++row) panel_->TakeTerm("СЛОВО" + std::to_string(row));
  EXPECT_EQ(prompt_.records.size(), 1u);
  panel_->TakeTerm("ЛИШНЕЕ");
  ASSERT_EQ(prompt_.records.size(), 2u);
  EXPECT_EQ(prompt_.records[1].text, workstation_->Message(147));

  // Nothing found with AND and an exact search: the hint names both.
  panel_->ClearTerms(false);
  TypeTerm(0, QString::fromUtf8("яяяяяя"));
  panel_->TakeTerm(Locate("истор"));
  panel_->operatorGroup()->button(1)->click();
  panel_->truncationGroup()->button(1)->click();
  Run();
  const QueryRow& row = CheckNewQuery(1);
  EXPECT_EQ(row.hits, 0);
  EXPECT_TRUE(panel_->hintBox()->isVisibleTo(main_));
  EXPECT_EQ(panel_->hintBox()->toPlainText().toStdString(),
            workstation_->Message(871) + "\n" + workstation_->Message(873) + " " + workstation_->Message(38) + "\n" +
                workstation_->Message(874));
  // Any change of the query hides the hint and blanks the result count.
  panel_->operatorGroup()->button(0)->click();
  EXPECT_FALSE(panel_->hintBox()->isVisibleTo(main_)) << "a change of the query hides it";
  EXPECT_TRUE(panel_->resultText().isEmpty());

  // A full history: Yes clears it and the search takes row 1; No searches nothing.
  for (int n = 1; n <= QueryHistory::kRows; ++n) main_->queryHistory().Take(n).database = "CAT";
  prompt_.answers = {false};
  Run();
  EXPECT_EQ(prompt_.records.back().text, workstation_->Message(144) + ". " + workstation_->Message(55));
  EXPECT_TRUE(prompt_.records.back().question);
  EXPECT_EQ(main_->queryHistory().Row(1).hits, 0);
  // Answering Yes clears the history, so the new query is 1, row 2 is free, and the selector holds
  // one item.
  prompt_.answers = {true};
  Run();
  CheckNewQuery(1);
  EXPECT_FALSE(main_->queryHistory().Used(2));
  EXPECT_EQ(main_->querySelector()->count(), 1);
}

TEST_F(QueryPanelTest, LinksSearchTheirExpressionAsANewQuery) {
  // An empty database searches the open one and a non-empty format is selected. The description
  // uses message 82 and the kind is -1.
  panel_->RunLinkQuery("", "FULLH", QString::fromUtf8("K=ИСТОРИЯ"));
  const QueryRow& row = CheckNewQuery(1);
  EXPECT_EQ(row.expression, "\"K=ИСТОРИЯ\"");
  EXPECT_EQ(row.description, "\"K=ИСТОРИЯ\" (" + workstation_->Message(82) + ")");
  EXPECT_EQ(row.kind, -1);
  EXPECT_EQ(row.highlight_words, std::vector<std::string>{"K=ИСТОРИЯ"});
  EXPECT_GT(row.hits, 0);
  EXPECT_EQ(row.hits, ServerHits(row.expression));
  EXPECT_TRUE(main_->formatSelector()->currentText().startsWith("FULLH"));

  // An unknown database gets a prompt and takes no history row.
  panel_->RunLinkQuery("nope", "", "K=X");
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, "Unknown database - nope");
  EXPECT_FALSE(main_->queryHistory().Used(2));

  // The database name is matched regardless of case, and the link query opens ATHR before
  // searching there.
  panel_->RunLinkQuery("athr", "", QString::fromUtf8("K=ПУШКИН$"));
  EXPECT_EQ(main_->openedDatabase()->name, "ATHR");
  const QueryRow& other = CheckNewQuery(2, "ATHR");
  EXPECT_EQ(other.hits, ServerHits(other.expression, "ATHR"));
  EXPECT_GT(other.hits, 0);
}

TEST_F(QueryPanelTest, TermsDroppedFromTheDictionary) {
  const std::string term = Locate("город");
  const int selected = Dictionary()->currentRow();
  QModelIndexList dragged;
  // All three columns of the located row are dragged, as a reader's drag of the whole row would
  // be.
  for (int column = 0; column < 3; ++column) dragged << Dictionary()->model()->index(selected, column);
  std::unique_ptr<QMimeData> data(Dictionary()->model()->mimeData(dragged));
  ASSERT_NE(data, nullptr);

  // A drop goes where the drag entered and was accepted.
  auto drop = [&](QWidget* target, QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent on(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &on);
    EXPECT_TRUE(on.isAccepted());
  };
  // Dropped on row 2 of the terms, the term lands there and rows 0 and 1 stay empty.
  drop(Terms()->viewport(), Terms()->visualRect(Terms()->model()->index(2, 0)).center());
  EXPECT_EQ(TermTexts(), (std::vector<std::string>{"", "", term}));

  // Dropped on the brief list the term is searched at once.
  panel_->ClearTerms(false);
  // The same data dropped on the brief list starts a truncated search for the stem at once.
  drop(main_->panels().BriefRecGrid->viewport(), QPoint(10, 10));
  const QueryRow& row = CheckNewQuery(1);
  EXPECT_EQ(row.expression, "\"K=" + RemoveEnding(term) + "$\"");
}

TEST_F(QueryPanelTest, TypingHintQualifiersAndDeletingTerms) {
  // The first key typed shows the kind's hint beside the cell; Escape hides it for good.
  Terms()->setCurrentCell(0, 0);
  // The hint is message 870 followed by the keyword kind's own text.
  QTest::sendKeyEvent(QTest::Click, Terms(), Qt::Key_A, QString::fromUtf8("л"), Qt::NoModifier);
  EXPECT_TRUE(panel_->hintBox()->isVisibleTo(main_));
  EXPECT_EQ(panel_->hintBox()->toPlainText().toStdString(),
            workstation_->Message(870) + " Слова заглавий, предметных рубрик, ключевые слова и слова аннотаций");
  auto* editor = Terms()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Escape);
  QTest::qWait(0);
  EXPECT_FALSE(panel_->hintBox()->isVisibleTo(main_));
  TypeTerm(0, QString::fromUtf8("лес"));
  TypeTerm(1, QString::fromUtf8("поле"));
  EXPECT_FALSE(panel_->hintBox()->isVisibleTo(main_)) << "disarmed until the kind changes";
  EXPECT_EQ(TermTexts(), (std::vector<std::string>{"лес", "поле"}));

  // A qualifier chosen later applies to every term.
  TSelectorComboBox* qualifiers = main_->panels().CvalifComboBox;
  ASSERT_TRUE(qualifiers->isEnabled());
  qualifiers->setCurrentIndex(1);
  // setCurrentIndex alone is not a reader's choice, so the chosen signal is emitted as the
  // selector would.
  emit qualifiers->chosen(1);
  EXPECT_EQ(panel_->Terms()[0].qualifier, 1);
  EXPECT_EQ(panel_->Terms()[1].qualifier, 1);
  panel_->truncationGroup()->button(1)->click();
  Run();
  const QueryRow& row = CheckNewQuery(1);
  EXPECT_EQ(row.expression, "\"K=лес\"/(200)+\"K=поле\"/(200)");
  EXPECT_EQ(row.description, "\"лес\" ИЛИ \"поле\" (Ключевые слова уточнение: в заглавии)");
  EXPECT_EQ(row.hits, ServerHits(row.expression));
  EXPECT_EQ(row.highlight_words, std::vector<std::string>{"ПОЛЕ"});

  // A double click deletes the term under it; the clear button clears them all.
  emit Terms()->cellDoubleClicked(1, 0);
  EXPECT_EQ(TermTexts(), std::vector<std::string>{"лес"});
  EXPECT_TRUE(panel_->resultText().isEmpty());
  QTest::mouseClick(Button("ClearTermBitBtn"), Qt::LeftButton);
  EXPECT_TRUE(TermTexts().empty());

  // F6 reads the cell in the other keyboard layout, F7 inverts its letter case.
  panel_->TakeTerm("ghbdtn");
  Terms()->setCurrentCell(0, 0);
  QTest::keyClick(Terms(), Qt::Key_F6);
  EXPECT_EQ(TermTexts(), std::vector<std::string>{"привет"});
  QTest::keyClick(Terms(), Qt::Key_F7);
  EXPECT_EQ(TermTexts(), std::vector<std::string>{"ПРИВЕТ"});
  // An empty row left after clearing still carries the keyword prefix and the qualifier chosen
  // earlier.
  EXPECT_EQ(panel_->Terms()[3].prefix, "K=");
  EXPECT_EQ(panel_->Terms()[3].qualifier, 1);
}

}  // namespace
}  // namespace talum

namespace talum {
namespace {

// Types into a masked field of the restriction window as a reader does.
void TypeBound(QLineEdit* field, const QString& digits) {
  // Selecting all and deleting empties the mask, and the cursor at 0 makes the digits fill the
  // field from its start.
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  field->setCursorPosition(0);
  QTest::keyClicks(field, digits);
}

TEST_F(QueryPanelTest, RestrictedSearchesKeepTheYearsWithinTheBounds) {
  // Each window check is queued on a zero-delay timer, because clicking the restriction box opens
  // the window before the click returns.
  TOgrForm* window = panel_->restrictionWindow();
  // A half-typed year is refused on OK; four blank fields close nothing.
  QTimer::singleShot(0, window, [&] {
    // "19" is only half a year, so OK shows "Invalid data" and keeps the window open.
    TypeBound(window->field(0), "19");
    window->okButton()->click();
    EXPECT_EQ(prompt_.records.back().text, "Invalid data");
    EXPECT_TRUE(window->isVisible());
    TypeBound(window->field(0), "");
    window->okButton()->click();
    EXPECT_TRUE(window->isVisible()) << "nothing to restrict by";
    QTest::keyClick(window, Qt::Key_Escape);
  });
  panel_->restrictionBox()->click();
  // Escaping the window leaves the box unchecked.
  EXPECT_FALSE(panel_->restrictionBox()->isChecked());

  QTimer::singleShot(0, window, [&] {
    // Bounds 1950 to 1960 are accepted, so the box stays checked.
    TypeBound(window->field(0), "1950");
    TypeBound(window->field(1), "1960");
    window->okButton()->click();
  });
  panel_->restrictionBox()->click();
  ASSERT_TRUE(panel_->restrictionBox()->isChecked());

  const std::string history = Locate("истор");
  panel_->TakeTerm(history);
  Run();
  const QueryRow& row = CheckNewQuery(1);
  // A restricted query's description ends with message 932 after the kind's closing parenthesis.
  EXPECT_TRUE(row.description.ends_with(") " + workstation_->Message(932))) << row.description;
  const std::string plain = "\"K=" + RemoveEnding(history) + "$\"";
  const int all = ServerHits(plain);
  EXPECT_GT(row.hits, 0);
  // The restriction must find some records, but fewer than the unrestricted stem.
  EXPECT_LT(row.hits, all);
  AnswerList answer;
  // The recorded expression is sequential, and its base line must be the plain truncated keyword
  // expression.
  const std::optional<SequentialQuery> sent = ReadSequentialQuery(row.expression);
  ASSERT_TRUE(sent) << row.expression;
  EXPECT_EQ(sent->base, plain);
  ASSERT_EQ(SearchSequential(workstation_->engine(), "CAT", sent->base, 0, answer, sent->format, 0, 1, "v210^d,v934", 1),
            1);
  // The answer has two leading lines before one line per record, hence hits + 2.
  ASSERT_EQ(answer.size(), static_cast<size_t>(row.hits) + 2);
  for (size_t i = 2; i < answer.size(); ++i) {
    const size_t mark = answer[i].text.find('#');
    // The year is the four characters after the first '#', or the first four when the line has
    // none. The string comparison works because both years have four digits.
    const std::string year = answer[i].text.substr(mark == std::string::npos ? 0 : mark + 1, 4);
    EXPECT_TRUE(year >= "1950" && year <= "1960") << answer[i].text;
  }
}

}  // namespace
}  // namespace talum
