#pragma once
// The dictionary page of the main window around a `TDictionContext`: the key
// field with its typing-pause timer (`DictionSence`) and key completion
// (`KEYSERVICE`), the grid of terms with their counts, and the line-back and
// line-forward buttons. The rules live in search/diction_context.h.

#include <QObject>
#include <QTimer>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/diction_context.h"

class QAbstractButton;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace talum {

class DictionPanel : public QObject {
  Q_OBJECT

 public:
  struct Widgets {
    QLineEdit* key;               // null: the view is moved by ShowKey alone
    QTableWidget* grid;
    QPushButton* previous;
    QPushButton* next;
    QAbstractButton* page_up;     // may be null
    QAbstractButton* page_down;   // may be null
  };
  struct Settings {
    int pause_ms = 300;  // DictionSence
    bool key_service = true;
    int portion = 3;
  };

  DictionPanel(TermSource& source, const Widgets& widgets, const Settings& settings, QObject* parent);

  // A search kind was chosen: shows its dictionary from the first term.
  void ShowKind(const std::string& database, const std::string& prefix, int type,
                std::vector<std::string> explanation_menu);
  // No kind chosen: empty view, buttons disabled.
  void Clear();
  // Terms asked for per read: visible rows x `portion` (DictionPortion).
  void SetPortion(int portion) { context_.SetPortion(portion); }
  // The view at `key`: its row selected when the view shows it, else the
  // dictionary read again from it.
  void ShowKey(std::string_view key);
  const TDictionContext& context() const { return context_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KeyChanged();
  void KeyTimerTimer();
  void MoveView(DictionMove action);
  // A key in the grid; true when it was handled here.
  bool GridKeyPress(QKeyEvent* key);
  void FitRows();
  void ShowView();

  TDictionContext context_;
  Widgets widgets_;
  Settings settings_;
  bool kind_selected_ = false;
  bool filling_key_ = false;
  QTimer KeyTimer;
};

}  // namespace talum
