// The worksheet files of the worksheet form and their menus on arbitrary bytes:
// the input's lines as a worksheet, each element's parameter read as a menu, tree
// or dictionary reference, in the one-line form as the menu of option buttons,
// and as an edit mask (the input shown in it and read back as a value); the
// values of a record holding the input as its field composed back, a picked value
// spread over the elements, and the input as the formatted term of a dictionary
// picker; the lines as the picker's menu (sorted and searched by the input) and
// as its tree (walked by the input).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reader/edit_mask.h"
#include "reader/picker_menu.h"
#include "reader/picker_tree.h"
#include "reader/worksheet.h"
#include "records/menu.h"
#include "records/record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const talum::AnswerList lines = talum::SplitLines(text);
  const std::optional<std::vector<talum::WorksheetElement>> elements = talum::ReadWorksheet(lines);
  Check(elements.has_value() == !lines.empty());
  if (!elements) return 0;
  Check(elements->size() <= talum::kMaxWorksheetElements);
  for (const talum::WorksheetElement& element : *elements) {
    talum::ReadFileReference(element.parameter);
    talum::ReadDictionaryReference(element.parameter, "RDR");
    Check(talum::ReadOptions(element.parameter).size() <= talum::kMaxOptions);
    const talum::EditMask mask = talum::ReadEditMask(element.parameter);
    talum::MaskedValue(mask, talum::MaskedText(mask, text));
  }
  talum::QtInputMask(text);

  talum::PickerMenu menu(talum::ReadMenu(lines, true), static_cast<int>(size % 3));
  const int row = menu.RowForKey(text);
  Check(row < static_cast<int>(menu.rows().size()) && (row >= 0 || menu.rows().empty()));
  menu.SortBy(talum::PickerMenu::kTextColumn);
  const talum::IndentedTree tree(lines);
  const int node = tree.Locate(text);
  Check(node < static_cast<int>(tree.nodes().size()));
  for (size_t i = 0; i < tree.nodes().size(); ++i)
    talum::ChooseNode(tree, static_cast<int>(i), size > 0 ? text.substr(0, 1) : text, false);
  Check(talum::ReadOptions(text).size() <= talum::kMaxOptions);

  talum::AnswerList record;
  talum::RecNew(record);
  talum::RecInsertField(record, 200, 0, text);
  std::vector<std::string> values = talum::ElementValues(record, 200, 1, *elements);
  Check(values.size() == elements->size());
  talum::DistributePickedValue(*elements, values, values.size() / 2, std::string(text));
  talum::StoreFieldValue(record, 200, 1, talum::ComposeFieldValue(*elements, values));
  Check(talum::RecTagCount(record, 200) <= 1);
  talum::FormattedTermValue({{"0", 0}, {std::string(text), 1}});
  return 0;
}
