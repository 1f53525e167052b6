#pragma once
// The relations full view `TRelationFullForm`: the record selected in the
// relations list, in full, in the format chosen from the relation database's
// formats (the last item: the format chosen per record). It stays on top of
// the main window. The view itself is the full display's, put into
// viewPage() by the main window; this window decides when a record is to be
// shown again and asks for it.

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "station/database_menus.h"

class QLabel;
class QPushButton;

namespace talum {

class TSelectorComboBox;
class Workstation;

class TRelationFullForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRelationFullForm(Workstation& workstation, QWidget* parent = nullptr);

  // The relation database's format items; message 305 is added last.
  void SetFormats(const std::vector<NamedItem>& formats);
  QWidget* viewPage() const { return ViewPage; }
  TSelectorComboBox* formatSelector() const { return RelationFormatComboBox; }

  // The relations list's selected row (position 0: none) with its MFN and
  // compact record in `database`. Shown 1 ms later, and only when the MFN,
  // the database or the format differs from what is shown.
  void ShowRelation(int position, int mfn, const QString& record, const std::string& database);
  int shownMfn() const { return shown_mfn_; }

 signals:
  // The format selector's choice: its item text, and whether it is the per-record item.
  void formatChosen(const QString& item_text, bool per_record);
  // The record to show (position 0: empty the view).
  void recordWanted(int position, int mfn, const QString& record);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPending();

  Workstation& workstation_;
  TSelectorComboBox* RelationFormatComboBox;
  QWidget* ViewPage;
  QPushButton* CloseBitBtn;
  // What is to be shown, and what was shown last.
  int position_ = 0;
  int mfn_ = 0;
  QString record_;
  std::string database_;
  int shown_mfn_ = 0;
  std::string shown_database_;
  int shown_format_ = -1;
};

}  // namespace talum
