#pragma once
// The page parameters dialog `TFormPageSize`: paper, orientation, margins and
// font of printed documents (output/page_setup.h holds the rules). Its OK makes
// the RTF page prefix of the print run; Default writes the fields to the
// profile in memory.

#include <QDialog>

#include <string>

#include "output/page_setup.h"
#include "station/workstation.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace talum {

class TFormPageSize : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPageSize(Workstation& workstation, QWidget* parent = nullptr);

  // The defaults, then the profile's keys and the installed fonts.
  void Load();
  bool loaded() const { return loaded_; }
  // The OK action without closing: the page of the fields and its prefix.
  void TakeFields();

  // The page as the last OK left it.
  const PageSetup& page() const { return page_; }
  const std::string& rtfPrefix() const { return prefix_; }

 private:
  void ShowPage(const PageSetup& page);
  PageSetup FieldsPage() const;
  void ComboBoxPageSizeChange(int paper);
  void RadioGroupOrClick(int item);
  void ButtonOKClick();
  void ButtonDefaultClick();

  Workstation& workstation_;
  PageSetup page_;
  std::string prefix_ = RtfPagePrefix(PageSetup{});
  bool loaded_ = false;

  QComboBox* ComboBoxPageSize;
  QDoubleSpinBox* EditWidth;
  QDoubleSpinBox* EditHeight;
  QButtonGroup* RadioGroupOr;
  QDoubleSpinBox* EditLeft;
  QDoubleSpinBox* EditRight;
  QDoubleSpinBox* EditUp;
  QDoubleSpinBox* EditDown;
  QComboBox* ComboBoxFont;
  QPushButton* ButtonOK;
  QPushButton* ButtonDefault;
  QPushButton* ButtonCancel;
};

}  // namespace talum
