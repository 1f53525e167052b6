// The worksheet files of the worksheet form and their menus on arbitrary bytes:
// the input's lines as a worksheet, each element's parameter read as a menu, tree
// or dictionary reference and, in the one-line form, as the menu of option
// buttons; the values of a record holding the input as its field composed back,
// a picked value spread over the elements, and the input as the formatted term
// of a dictionary picker.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reader/worksheet.h"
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
  }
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
