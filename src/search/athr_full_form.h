#pragma once
// The authority full view `TAthrFullForm`: the heading of an authority record
// with its see, see-also and linked headings (each ticked like a row of the
// authority page), the record formatted with a display format of the authority
// database, the related button that moves the view to a see-also heading's own
// record, and the way back to the dictionary.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "search/authority_view.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;

namespace talum {

class AuthorityBrowser;
class TickedTerms;
class Workstation;

class TAthrFullForm : public QDialog {
  Q_OBJECT

 public:
  // The to-dictionary button ends the window with this result.
  static constexpr int kToDictionary = 1;

  TAthrFullForm(Workstation& workstation, TickedTerms& ticked, QWidget* parent = nullptr);

  // Shown modally for the record `mfn` of the browser's source with the line
  // showing `text` selected; `to_dictionary` gets the key text of the line taken
  // to the dictionary.
  int Open(AuthorityBrowser& browser, int mfn, const std::string& text,
           std::function<void(const std::string& key)> to_dictionary);
  // Makes record `mfn` the record of the view, selecting the line showing `text`
  // (the first heading line when none does).
  bool ShowRecord(int mfn, const std::string& text);
  void RelatedClick();
  void ToDictionaryClick();

  int mfn() const { return mfn_; }
  const std::vector<AuthorityViewLine>& lines() const { return lines_; }
  QListWidget* list() const { return AthrFullCheckListBox; }
  QTextBrowser* textPane() const { return TextPane; }
  QPushButton* relatedButton() const { return RelBitBtn; }
  QPushButton* dictionaryButton() const { return DicBitBtn; }

 private:
  void LineChosen(int row);
  void LineChanged(QListWidgetItem* item);
  void ShowTicks();

  Workstation& workstation_;
  TickedTerms& ticked_;
  AuthorityBrowser* browser_ = nullptr;
  std::string database_shown_;  // whose formats the selector offers
  std::function<void(const std::string&)> to_dictionary_;
  int mfn_ = 0;
  std::vector<AuthorityViewLine> lines_;
  bool filling_ = false;
  int last_row_ = 0;

  QListWidget* AthrFullCheckListBox;
  QComboBox* FormatComboBox;
  QTextBrowser* TextPane;
  QPushButton* RelBitBtn;
  QPushButton* DicBitBtn;
};

}  // namespace talum
