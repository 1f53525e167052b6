#pragma once
// The similar-documents window `TRelSearchForm`: the kinds of similarity of
// the open database (same author, same subjects, ...), one of which the reader
// chooses for the shown record.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "search/search_settings.h"

class QListWidget;
class QPushButton;

namespace talum {

class Workstation;

class TRelSearchForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRelSearchForm(Workstation& workstation, QWidget* parent = nullptr);
  // The kinds of `database`; the list is built again only for another database.
  void SetKinds(const std::string& database, const std::vector<SimilarityKind>& kinds);
  // Shown modally; the kind chosen, or nothing. A database without kinds is
  // told so (message 166) and nothing is shown.
  std::optional<SimilarityKind> Choose();
  QListWidget* list() const { return RelListBox; }

 private:
  Workstation& workstation_;
  std::string database_;
  std::vector<SimilarityKind> kinds_;
  QListWidget* RelListBox;
  QPushButton* RunBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
