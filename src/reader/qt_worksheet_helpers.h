#pragma once
// What the worksheet form and its value picker take from parts of the
// workstation the reader services do not include: the character picker, the
// key field's F6 and F7 conversions and the dictionary view of the main
// window's dictionary. The program hands them over; without one, its key or
// page does nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAbstractButton;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

namespace talum {

// The picker's dictionary page: a view of one server dictionary on the page's
// key field and grid (columns hit count, term, explanation).
class PickerDictionary {
 public:
  virtual ~PickerDictionary() = default;
  // Shows `prefix`'s terms of `database`, positioned at `key`.
  virtual void Show(const std::string& database, const std::string& prefix, const std::string& key) = 0;
  // Leaves the view (another page is shown).
  virtual void Clear() = 0;
  // The selected term (without the prefix); nothing for a row without a hit count.
  virtual std::optional<std::string> SelectedTerm() const = 0;
};

struct PickerDictionaryWidgets {
  QLineEdit* key;
  QTableWidget* grid;
  QPushButton* previous;  // one line back
  QPushButton* next;      // one line forward
  QAbstractButton* page_up;
  QAbstractButton* page_down;
};

struct WorksheetHelpers {
  // Opens the character picker, which enters what is collected into `target`.
  std::function<void(QWidget* target)> pick_characters;
  // F6 (`switch_layout`) or F7 in a key field.
  std::function<void(QLineEdit* line, bool switch_layout)> convert_key;
  // Makes the dictionary view on the picker's widgets (owned by the picker).
  std::function<std::unique_ptr<PickerDictionary>(const PickerDictionaryWidgets& widgets, QObject* parent)>
      dictionary;
};

}  // namespace talum
