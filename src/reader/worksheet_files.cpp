/*
 * Fetches the worksheet form's files from the server and converts them from the single-byte code
 * page to UTF-8. LoadWorksheet reads and parses the worksheet, then gathers the menu files of all
 * option elements into one group request. It puts each menu, joined into the one-line form, into
 * its element's parameter, which ReadOptions later splits. ReadReferencedFile fetches the single
 * file a menu or tree reference names.
 */
#include "reader/worksheet_files.h"

#include "format/path_codes.h"
#include "net/protocol.h"
#include "records/code_page.h"
#include "records/record.h"

namespace talum {
namespace {

// The group fetch's address of a referenced file.
std::string GroupAddress(std::string_view database, const FileReference& reference) {
  // Common files leave the database part of the address empty, so kCommonFiles is followed
  // directly by ".." and the file name.
  if (reference.common) return std::to_string(kCommonFiles) + ".." + reference.file;
  return std::to_string(kDatabaseSettings) + "." + std::string(database) + "." + reference.file;
}

// Server text files are in the single-byte code page.
AnswerList ToUtf8(AnswerList lines) {
  // Converted in place on the by-value copy, so callers can move their lines in.
  for (TaggedLine& line : lines) line.text = AnsiToUtf8(line.text);
  return lines;
}

// Every line ends with both one-line break bytes, the last line too, matching the pairs
// ReadOptions splits on.
std::string OneLine(const AnswerList& lines) {
  std::string text;
  for (const TaggedLine& line : lines) {
    text += line.text;
    text += kOneLineCr;
    text += kOneLineLf;
  }
  return text;
}

}  // namespace

std::optional<std::vector<WorksheetElement>> LoadWorksheet(ServerResources& resources, std::string_view database,
                                                           std::string_view file) {
  AnswerList lines;
  // Any exchange result other than kExchangeOk gives nothing, and so does an empty file, through
  // ReadWorksheet.
  if (resources.GetServerText(kDatabaseSettings, database, file, lines) != kExchangeOk) return std::nullopt;
  std::optional<std::vector<WorksheetElement>> elements = ReadWorksheet(ToUtf8(std::move(lines)));
  if (!elements) return std::nullopt;

  AnswerList addresses;
  // wanted holds each option element's group address, empty for other elements, so the answers can
  // be matched back by index after the single fetch.
  std::vector<std::string> wanted(elements->size());
  for (size_t i = 0; i < elements->size(); ++i) {
    WorksheetElement& element = (*elements)[i];
    if (element.mode != kModeOptions) continue;
    const FileReference reference = ReadFileReference(element.parameter);
    // From here an option element's parameter is the bare file name, replaced below by the menu or
    // emptied. The location and sort column are dropped.
    element.parameter = reference.file;
    if (reference.file.empty()) continue;
    wanted[i] = GroupAddress(database, reference);
    addresses.push_back({wanted[i], 0});
  }
  // Without option menus no group fetch is made.
  if (addresses.empty()) return elements;
  AnswerList texts;
  resources.GetServerTexts(addresses, texts);
  for (size_t i = 0; i < elements->size(); ++i) {
    if (wanted[i].empty()) continue;
    // Each menu is looked up in texts by its address. One that did not come leaves an empty
    // parameter, so ReadOptions gives no options for it.
    const std::optional<AnswerList> menu = GroupFileLines(addresses, texts, wanted[i]);
    (*elements)[i].parameter = menu ? OneLine(ToUtf8(std::move(*menu))) : std::string();
  }
  return elements;
}

AnswerList ReadReferencedFile(ServerResources& resources, std::string_view database,
                              const FileReference& reference) {
  AnswerList lines;
  // An empty file name gives no lines, without asking the server.
  if (reference.file.empty()) return lines;
  // Common files are requested with an empty database name.
  if (reference.common) {
    resources.GetServerText(kCommonFiles, "", reference.file, lines);
  } else {
    resources.GetServerText(kDatabaseSettings, database, reference.file, lines);
  }
  return ToUtf8(std::move(lines));
}

}  // namespace talum
