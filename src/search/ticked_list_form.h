#pragma once
// The list of ticked headings or terms of the multi-source search (caption
// message 710): delete removes the selected entry from the ticked lists, the
// second button takes it to the dictionary (authority page) or the tree
// (thesaurus and tree pages) and closes the window.

#include <QDialog>

#include <functional>
#include <string>

#include "search/ticked_terms.h"

class QListWidget;
class QPushButton;

namespace talum {

class Workstation;

class TTickedListForm : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { kHeadings, kThesaurus, kTree };
  // The second button ends the window with this result.
  static constexpr int kTaken = 1;

  TTickedListForm(Workstation& workstation, QWidget* parent = nullptr);

  // Shown modally over `ticked`; `take` gets the entry of the second button.
  int Open(Kind kind, TickedTerms& ticked, std::function<void(const std::string& entry)> take);

  QListWidget* list() const { return ListBox; }
  QPushButton* deleteButton() const { return DelBitBtn; }
  QPushButton* takeButton() const { return TakeBitBtn; }

 private:
  void Fill();
  void DeleteClick();
  void TakeClick();

  Workstation& workstation_;
  TickedTerms* ticked_ = nullptr;
  Kind kind_ = Kind::kHeadings;
  std::function<void(const std::string&)> take_;
  QListWidget* ListBox;
  QPushButton* DelBitBtn;
  QPushButton* TakeBitBtn;
  QPushButton* CloseBitBtn;
};

}  // namespace talum
