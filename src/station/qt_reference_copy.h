#pragma once
// "Копировать ссылку" of the display's and the brief list's context menus: the
// references of records in the standard form (station/record_references.h), one a
// line, put on the clipboard.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QMenu;

namespace talum {

class Workstation;

// Fetches the references of `mfns` of `database` and puts them on the clipboard.
// Nothing happens while an exchange runs; a failure is told in a message box
// (caption message 140, message 1460 and the code). Returns the number of
// references copied.
int CopyReferences(Workstation& workstation, const std::string& database, std::span<const int32_t> mfns);

// Adds the item (message 1459) to a context menu; it copies what `mfns` gives
// when chosen; it is disabled when there is no record to copy.
void AddCopyReferenceItem(QMenu& menu, Workstation& workstation, const std::string& database,
                          std::vector<int32_t> mfns);

}  // namespace talum
