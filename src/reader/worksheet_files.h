#pragma once
// The server files of the worksheet form: the worksheet itself, with the menus
// of its option elements (mode 7) fetched in one group and put in their
// parameters in the one-line form, and the menu or tree a reference names.
// The server keeps them in the single-byte code page; they come out in UTF-8.

#include <optional>
#include <string_view>
#include <vector>

#include "net/server_resources.h"
#include "reader/worksheet.h"
#include "records/answer_list.h"

namespace talum {

// The worksheet `file` of `database`'s settings; nothing when it is missing or
// empty. An option element whose menu did not come gets an empty parameter.
std::optional<std::vector<WorksheetElement>> LoadWorksheet(ServerResources& resources, std::string_view database,
                                                           std::string_view file);

// The lines of the file a menu or tree reference names: from the common files
// for a "SYS" location, else from `database`'s settings. Empty when missing.
AnswerList ReadReferencedFile(ServerResources& resources, std::string_view database,
                              const FileReference& reference);

}  // namespace talum
