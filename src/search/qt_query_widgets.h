#pragma once
// Small pieces of the query area: the narrowing selector that refreshes its
// list when opened, the term grid's editor delegate, the result pictures and
// the term carried by a drag from a grid of terms or offered by a panel.

#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <string>

#include "widgets/qt_selector_combo_box.h"

class QMimeData;

namespace talum {

// The narrowing selector lists the history as it stands when it is opened.
class NarrowSelector : public TSelectorComboBox {
 public:
  using TSelectorComboBox::TSelectorComboBox;
  std::function<void()> before_popup;
  void showPopup() override;
};

// The term grid's delegate lets the panel see its editor's events before the
// delegate's own handling (which takes Escape for itself).
class TermDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // True when the panel handled the event.
  std::function<bool(QObject* editor, QEvent* event)> editor_event;

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override;
};

// The picture beside the hit count: a happy face when something was found.
QPixmap ResultFace(bool happy);

// The term column (1) of a row dragged from a grid of terms; none for other data.
std::optional<std::string> DraggedTerm(const QMimeData& data);

// A term a panel of the workstation offers for the query (a rubric's code
// dragged from the rubricator): its data, and the term read back from data.
QMimeData* OfferedTermData(const std::string& term);
std::optional<std::string> OfferedTerm(const QMimeData& data);
inline constexpr char kOfferedTermFormat[] = "application/x-talum-term";

}  // namespace talum
