#pragma once
// The multi-source search window `TIntSearchForm`: the reader picks a source
// of the open database (an authority file, the thesaurus or a classification
// tree), ticks headings or terms on its page and runs one search in the
// catalogue for all of them, joined by one operator.

#include <QDialog>

#include <functional>
#include <string>

#include "records/word_split.h"
#include "search/search_recorder.h"
#include "search/search_settings.h"
#include "search/ticked_terms.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace talum {

class AuthorityPage;
class TAthrFullForm;
class TTezFullForm;
class TTickedListForm;
class ThesaurusPage;
class TreePage;
class Workstation;

class TIntSearchForm : public QDialog {
  Q_OBJECT

 public:
  struct Hooks {
    // Records and runs the search as the current query; its hits or -1.
    std::function<int(const SearchRecord&)> record;
  };
  // The display button ends the window with this result.
  static constexpr int kDisplay = 1;

  TIntSearchForm(Workstation& workstation, Hooks hooks, QWidget* parent = nullptr);
  ~TIntSearchForm() override;

  // The open database's settings (they live as long as the opener); the
  // source choice starts again.
  void SetDatabase(const std::string& database, const SearchSettings& settings);
  // The letters of the alphabet table, which split fragments into words.
  void SetLetters(const LetterSet& letters) { letters_ = letters; }
  // A new reader: the first operator, the first source and no fragment history.
  void ResetForReader();
  // Shown modally with nothing ticked; kDisplay, or 0.
  int Open();
  // Switches to source `index` and prepares its page.
  void ChooseSource(int index);
  void RunClick();
  // The ticked list of the page shown.
  void ShowTickedList();

  const TickedTerms& ticked() const { return ticked_; }
  QComboBox* sourceSelector() const { return IntSearchComboBox; }
  QButtonGroup* operatorGroup() const { return logic_; }
  QPushButton* runButton() const { return IntRunBitBtn; }
  QPushButton* displayButton() const { return IntDisplayBitBtn; }
  QPushButton* cancelButton() const { return IntCancelBitBtn; }
  AuthorityPage* authorityPage() const { return authority_; }
  ThesaurusPage* thesaurusPage() const { return thesaurus_; }
  TreePage* treePage() const { return tree_; }
  TTickedListForm* tickedList() const { return ticked_list_; }
  TTezFullForm* thesaurusFullView() const { return tez_full_; }
  TAthrFullForm* authorityFullView() const { return athr_full_; }
  QString resultText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TickedChanged();
  void ForgetResult();
  const SearchSource* Source() const;

  Workstation& workstation_;
  Hooks hooks_;
  std::string database_;
  const SearchSettings* settings_ = nullptr;
  TickedTerms ticked_;
  LetterSet letters_;

  QComboBox* IntSearchComboBox;
  QStackedWidget* IntPageControl;
  AuthorityPage* authority_;
  ThesaurusPage* thesaurus_;
  QWidget* empty_page_;
  TreePage* tree_;
  QButtonGroup* logic_;
  QLabel* IntRezultLabel;
  QPushButton* IntRunBitBtn;
  QPushButton* IntDisplayBitBtn;
  QPushButton* IntCancelBitBtn;
  TTickedListForm* ticked_list_;
  TTezFullForm* tez_full_;
  TAthrFullForm* athr_full_;
};

}  // namespace talum
