#pragma once
// The simple search window `TDebilForm`: one line of words searched as a
// full text, with the word hint under the line (the simple-search dictionary
// from the word under the caret). Its search is recorded in the query history
// as every search window's is; the rules live in search/simple_search.h.

#include <QDialog>
#include <QTimer>

#include <bitset>
#include <functional>
#include <memory>
#include <string>

#include "search/diction_context.h"
#include "search/search_recorder.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace talum {

class DictionPanel;
class Workstation;

class TDebilForm : public QDialog {
  Q_OBJECT

 public:
  struct Hooks {
    // Records and runs the search as the current query; its hits or -1.
    std::function<int(const SearchRecord&)> record;
    // The display button: the query just recorded is shown (its terms cleared).
    std::function<void()> display;
  };
  struct Settings {
    std::string database;
    std::string prefix = "DS=";  // DebilPrefix: the hint's dictionary and the full-text words
    int portion = 3;             // the main dictionary's portion factor
    bool deflect = false;        // DeflexKW
    int min_highlight_length = 4;  // MinLKWLight
  };

  TDebilForm(Workstation& workstation, TermSource& terms, Hooks hooks, QWidget* parent = nullptr);
  ~TDebilForm() override;

  // A database was opened: the hint reads its simple-search dictionary.
  void SetDatabase(const Settings& settings);
  // The letters of the alphabet table, which split the line into words.
  void SetLetters(const std::bitset<256>& letters) { letters_ = letters; }
  // FloatDebil: shown beside the main window, on top, without a display
  // button; a search that finds records is shown at once.
  void SetFloating(bool floating);
  // A new visit: the line, the result and the hint forgotten.
  void Reset();
  // The tool button: modal, or shown beside the main window when floating.
  void Open();

  QLineEdit* searchLine() const { return DebilEdit; }
  QTableWidget* hintGrid() const { return TRMStringGrid; }
  bool hintShown() const;
  QString resultText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RunBitBtnClick();
  void DisplayBitBtnClick();
  void LineChanged();
  void KeyEditTimerTimer();
  void ShowHint();
  void HideHint();
  void PlaceHint();
  void TakeHintTerm();
  bool LineKeyPress(QKeyEvent* key);
  bool HintGridKeyPress(QKeyEvent* key);

  Workstation& workstation_;
  Hooks hooks_;
  Settings settings_;
  std::string hint_dictionary_;  // database and prefix the hint was set to
  std::bitset<256> letters_;
  bool floating_ = false;
  int word_start_ = 0;
  bool hint_off_ = false;
  bool changing_ = false;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* DebilEdit;
  QLabel* TRMLabel;
  QLabel* RezultLabel;
  QPushButton* RunBitBtn;
  QPushButton* DisplayBitBtn;
  QPushButton* CancelBitBtn;
  QWidget* TRMPanel;
  QTableWidget* TRMStringGrid;
  QPushButton* TRMPrevButton;
  QPushButton* TRMNextButton;
  QTimer KeyEditTimer;
  std::unique_ptr<DictionPanel> hint_;
};

}  // namespace talum
