#pragma once
// The sequential search window `TSeqSearchForm`: records found by a condition
// on their content, built from a field of the database's worksheet and a test
// (present or absent, holding a text, compared with values) or typed freely,
// over a range of MFNs and within an earlier query's hits. The rules live in
// search/sequential_condition.h.

#include <QDialog>

#include <functional>
#include <string>

#include "records/worksheet.h"
#include "search/search_recorder.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace talum {

class NarrowSelector;
class QueryHistory;
class Workstation;

class TSeqSearchForm : public QDialog {
  Q_OBJECT

 public:
  struct Hooks {
    // Records and runs the search as the current query; its hits or -1.
    std::function<int(const SearchRecord&)> record;
  };
  // The display button ends the window with this result.
  static constexpr int kDisplay = 1;

  TSeqSearchForm(Workstation& workstation, const QueryHistory& history, Hooks hooks, QWidget* parent = nullptr);

  // The open database; its worksheet is read again at the next opening.
  void SetDatabase(const std::string& database) { database_ = database; }
  // Shown modally, made ready as for a new search; kDisplay, or 0.
  int Open();
  // The window made ready as Open does, without showing it.
  void Prepare();

  QComboBox* fieldList() const { return FieldComboBox; }
  QComboBox* subfieldList() const { return SubFieldComboBox; }
  QComboBox* baseList() const;
  QTabWidget* tests() const { return OperTabbedNotebook; }
  QLineEdit* freeCondition() const { return FreeSearchEdit; }
  QLineEdit* scanText() const { return ScanEdit; }
  QLineEdit* value(int n) const { return n == 1 ? ValueEdit1 : ValueEdit2; }
  QLineEdit* mfnFrom() const { return MFNFromEdit; }
  QLineEdit* mfnTo() const { return MFNToEdit; }
  QButtonGroup* presence() const { return presence_; }
  QButtonGroup* dataKind() const { return data_; }
  QButtonGroup* comparison() const { return comparison_; }
  QButtonGroup* bounds() const { return bounds_; }
  QCheckBox* allOccurrences() const { return AllOccCheckBox; }
  QPushButton* runButton() const { return RunBitBtn; }
  QPushButton* displayButton() const { return SeqEntryBitBtn; }
  QString resultText() const;
  void RunBitBtnClick();

 private:
  void LoadWorksheet();
  void RebuildBaseList();
  void FieldChosen(int index);
  void FreeConditionEdited(const QString& text);
  void ComparisonChosen();
  void ForgetResult();

  Workstation& workstation_;
  const QueryHistory& history_;
  Hooks hooks_;
  std::string database_;
  std::string worksheet_database_;  // the database the field list was read for
  std::vector<WorksheetEntry> fields_;

  NarrowSelector* SSQueryComboBox;
  QLineEdit* MFNFromEdit;
  QLineEdit* MFNToEdit;
  QComboBox* FieldComboBox;
  QComboBox* SubFieldComboBox;
  QCheckBox* AllOccCheckBox;
  QTabWidget* OperTabbedNotebook;
  QButtonGroup* presence_;
  QLineEdit* ScanEdit;
  QLineEdit* ValueEdit1;
  QLineEdit* ValueEdit2;
  QLabel* Value2Label;
  QWidget* MarginRadioGroup;
  QButtonGroup* data_;
  QButtonGroup* comparison_;
  QButtonGroup* bounds_;
  QLineEdit* FreeSearchEdit;
  QLabel* ResultLabel;
  QPushButton* RunBitBtn;
  QPushButton* SeqEntryBitBtn;
  QPushButton* CancelBitBtn;
};

}  // namespace talum
