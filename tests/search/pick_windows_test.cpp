// The small pick windows of the search: the selection list, the saved
// queries, the kinds of similar documents and the rubricator fragment, each
// driven from the keyboard as a reader does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "app/rmain_form.h"
#include "search/iri_run_form.h"
#include "search/rel_search_form.h"
#include "search/rub_frag_form.h"
#include "search/search_settings.h"
#include "search/select_form.h"
#include "started_main_window.h"

namespace talum {
namespace {

class PickWindowsTest : public testing::StartedMainWindowTest {
 protected:
  // Runs `act` on the modal window once it shows.
  void WhenShown(std::function<void(QWidget*)> act) {
    auto* watch = new QTimer(main_);
    watch->setInterval(10);
    QObject::connect(watch, &QTimer::timeout, main_, [watch, act] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->isVisible()) return;
      watch->stop();
      watch->deleteLater();
      act(modal);
    });
    watch->start();
  }
  // Keys go where the window's focus is, whether or not the window is active yet.
  static void Press(QWidget* window, Qt::Key key) {
    QWidget* target = window->focusWidget();
    QTest::keyClick(target ? target : window, key);
  }
};

TEST_F(PickWindowsTest, TheSelectionListAndTheSavedQueries) {
  TSelectForm select(*workstation_, main_);
  WhenShown([](QWidget* window) {
    Press(window, Qt::Key_Down);
    Press(window, Qt::Key_Return);
  });
  EXPECT_EQ(select.Choose("Поля", {"Автор", "Заглавие", "Год"}, 0), 1);
  WhenShown([](QWidget* window) { Press(window, Qt::Key_Escape); });
  EXPECT_EQ(select.Choose("Поля", {"Автор"}, 0), std::nullopt);

  // A row without an expression is no query: Enter leaves the window open.
  TIriRunForm saved(*workstation_, main_);
  WhenShown([&saved](QWidget* window) {
    Press(window, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    Press(window, Qt::Key_Down);
    Press(window, Qt::Key_Return);
  });
  EXPECT_EQ(saved.Choose({{"", "Новые поступления:"}, {"\"K=ИСТОРИЯ$\"", "История"}}), 1);
  EXPECT_EQ(saved.grid()->item(1, 1)->text().toStdString(), "История");
}

TEST_F(PickWindowsTest, KindsOfSimilarDocuments) {
  const SearchSettings& settings = main_->openedSearchSettings();
  ASSERT_EQ(settings.similarity_kinds.size(), 3u);
  EXPECT_EQ(settings.similarity_kinds[0].name, "Того же автора");
  EXPECT_EQ(settings.similarity_kinds[0].prefix, "A=");
  EXPECT_EQ(settings.similarity_kinds[0].format, "SCNTA");

  TRelSearchForm similar(*workstation_, main_);
  similar.SetKinds("CAT", settings.similarity_kinds);
  WhenShown([](QWidget* window) {
    Press(window, Qt::Key_Down);
    Press(window, Qt::Key_Return);
  });
  const std::optional<SimilarityKind> chosen = similar.Choose();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->prefix, "S=");

  similar.SetKinds("ATHR", {});
  EXPECT_EQ(similar.Choose(), std::nullopt);
  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].text, workstation_->Message(166));
}

TEST_F(PickWindowsTest, TheRubricatorFragment) {
  TRubFragForm fragment(*workstation_, main_);
  WhenShown([&fragment](QWidget* window) {
    EXPECT_FALSE(fragment.runButton()->isEnabled());
    Press(window, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible()) << "nothing typed";
    QTest::keyClicks(fragment.keyField(), "bcnjhbz");
    Press(window, Qt::Key_F6);  // typed in the other layout
    EXPECT_EQ(fragment.keyField()->text(), QString::fromUtf8("история"));
    Press(window, Qt::Key_Return);
  });
  EXPECT_EQ(fragment.Ask(), std::optional<std::string>("история"));
}

}  // namespace
}  // namespace talum
