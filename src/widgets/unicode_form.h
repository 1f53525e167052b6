#pragma once
// The character picker `TUnicodeForm`: a grid of the characters of one
// single-byte code page, from which the reader collects characters the keyboard
// cannot type and enters them into the control that opened the picker. The rules
// are in widgets/character_table.h; this window only wires them to widgets.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

#include "widgets/character_table.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

namespace talum {

class TUnicodeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUnicodeForm(QWidget* parent = nullptr);

  // The control that receives the collected text on "Ввод": an edit, a rich edit
  // or a memo at its caret; any other control (a grid) as typed characters.
  void SetTarget(QWidget* target);
  // Where the active keyboard's locale name ("ru_RU") comes from; by default the
  // platform's input method.
  void SetKeyboardLocaleSource(std::function<QString()> source);

  int shownCodePage() const { return table_.code_page(); }
  QComboBox* languageList() const { return LanguageComboBox; }
  QCheckBox* keyboardCheck() const { return KeyboardCheckBox; }
  QTableWidget* grid() const { return CharStringGrid; }
  QLabel* zoomPanel() const { return ZoomPanel; }
  QLineEdit* buffer() const { return BufferEdit; }
  QPushButton* enterButton() const { return EnterBitBtn; }

 public slots:
  // Refills the grid when the page to show has changed.
  void ShowCodePage();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeyboardCheckBoxClick();
  void CharStringGridDblClick(int row, int column);
  void AddSpeedButtonClick();
  void EnterBitBtnClick();
  void FillGrid();
  void ShowZoom(int row, int column);

  CharacterTable table_;
  QPointer<QWidget> target_;
  std::function<QString()> keyboard_locale_;

  QComboBox* LanguageComboBox;
  QCheckBox* KeyboardCheckBox;
  QTableWidget* CharStringGrid;
  QLabel* ZoomPanel;
  QLineEdit* BufferEdit;
  QToolButton* AddSpeedButton;
  QPushButton* EnterBitBtn;
  QPushButton* CancelBitBtn;
  QTimer* KeyboardTimer;
};

}  // namespace talum
