/*
 * Supplies the worksheet form's helpers. The character picker runs the given TUnicodeForm modally
 * against a target widget, and the key conversion passes straight to ConvertLineText. The
 * dictionary factory builds a DictionPanelPicker, which drives a DictionPanel on the picker's own
 * widgets with terms read from the workstation's engine. No key completion is used, and the panel
 * waits 300 ms after typing.
 */
#include "app/qt_worksheet_helpers.h"

#include <QLineEdit>

#include "search/qt_diction_panel.h"
#include "station/profile_keys.h"
#include "widgets/qt_line_conversion.h"
#include "widgets/unicode_form.h"

namespace talum {
namespace {

// The picker reads its own terms after a 300 ms pause, without completing the key.
constexpr int kPickerKeyPauseMs = 300;

class DictionPanelPicker : public PickerDictionary {
 public:
  DictionPanelPicker(Workstation& workstation, const PickerDictionaryWidgets& widgets, QObject* parent)
      : workstation_(workstation),
        terms_(workstation.engine()),
        panel_(new DictionPanel(
            terms_,
            {widgets.key, widgets.grid, widgets.previous, widgets.next, widgets.page_up, widgets.page_down},
            {kPickerKeyPauseMs, false, Read(workstation.profile(), profile::kDictionPortion)}, parent)) {}

  ~DictionPanelPicker() override { delete panel_; }

  void Show(const std::string& database, const std::string& prefix, const std::string& key) override {
    // The portion is read from the profile again on each Show, so a changed profile takes effect
    // the next time the picker opens.
    panel_->SetPortion(Read(workstation_.profile(), profile::kDictionPortion));
    panel_->ShowKind(database, prefix, kPlainDictionary, {});
    panel_->ShowKey(key);
  }
  void Clear() override { panel_->Clear(); }
  std::optional<std::string> SelectedTerm() const override {
    const TDictionContext& context = panel_->context();
    const DictionTerm* term = context.Row(context.selectedRow());
    // Only a selected row with a positive count yields a term; an empty selection or a zero count
    // gives nothing.
    if (!term || term->count <= 0) return std::nullopt;
    return term->term;
  }

 private:
  Workstation& workstation_;
  EngineTermSource terms_;
  DictionPanel* panel_;  // a child of the picker, which outlives this view
};

}  // namespace

WorksheetHelpers WorkstationWorksheetHelpers(Workstation& workstation, TUnicodeForm* unicode) {
  WorksheetHelpers helpers;
  if (unicode) {
    // The form is captured by pointer, so it must outlive the helpers.
    helpers.pick_characters = [unicode](QWidget* target) {
      unicode->SetTarget(target);
      unicode->exec();
    };
  }
  helpers.convert_key = [](QLineEdit* line, bool switch_layout) { ConvertLineText(line, switch_layout); };
  // The workstation is captured by reference, so the helpers must not outlive it. Each call makes
  // a new picker that the caller owns.
  helpers.dictionary = [&workstation](const PickerDictionaryWidgets& widgets, QObject* parent) {
    return std::unique_ptr<PickerDictionary>(new DictionPanelPicker(workstation, widgets, parent));
  };
  return helpers;
}

}  // namespace talum
