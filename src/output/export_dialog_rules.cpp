/*
 * Holds the export dialog rules that need no window. They map list items to forms and codings,
 * check the MFN range, read the delimiter fields, and build the save dialog, the menu of field
 * selection tables, the headings and the closing message. Texts come from the MessageCatalogue by
 * the numbers in msg::exporting. Server files arrive in the single-byte code page and are
 * converted to UTF-8 here.
 */
#include "output/export_dialog_rules.h"

#include <algorithm>
#include <iterator>

#include "net/protocol.h"
#include "records/code_page.h"
#include "records/numbers.h"

namespace talum {
namespace {

namespace m = msg::exporting;

// Any value not listed falls back to "ISO".
std::string ExtensionOf(ExportForm form) {
  switch (form) {
    case ExportForm::kIso2709: return "ISO";
    case ExportForm::kText: return "TXT";
    case ExportForm::kMarcXml: return "XML";
    case ExportForm::kRis: return "RIS";
    case ExportForm::kBibTex: return "BIB";
    case ExportForm::kCsv: return "CSV";
  }
  return "ISO";
}

// Read as unsigned, so bytes above 127 give 128 to 255 rather than negative numbers; a field
// delimiter 30 gives "#30".
std::string DecimalCode(char byte) { return "#" + std::to_string(static_cast<unsigned char>(byte)); }

// "5, 17, 20", at most kMaxNamedMfns of them, then ", ...".
std::string MfnList(const std::vector<int32_t>& mfns) {
  std::string text;
  // With 150 cut records only the first 100 MFNs are named, then ", ...".
  const size_t named = std::min(mfns.size(), kMaxNamedMfns);
  for (size_t i = 0; i < named; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(mfns[i]);
  }
  if (named < mfns.size()) text += ", ...";
  return text;
}

}  // namespace

ExportMode EffectiveMode(ExportMode chosen, size_t marked) {
  // Only the modes based on marks fall back; an MFN range is kept even with nothing marked.
  if (marked == 0 && (chosen == ExportMode::kMarked || chosen == ExportMode::kWithoutMarked))
    return ExportMode::kWholeResult;
  return chosen;
}

std::optional<MfnRange> CheckMfnRange(std::string_view from, std::string_view to, int32_t highest) {
  MfnRange range;
  // An empty field or one that is no number takes the default. With highest 300, from "0" and to
  // "500" give 1 to 300, while from "400" gives nothing because it lies above the highest MFN.
  range.from = std::max(StrToIntDef(from, 1), 1);
  range.to = std::min(StrToIntDef(to, highest), highest);
  if (range.from > highest || range.to < range.from) return std::nullopt;
  return range;
}

char DelimiterOfField(std::string_view utf8_text, char fallback) {
  if (utf8_text.empty()) return fallback;
  size_t length = 1;
  while (length < utf8_text.size() && (static_cast<unsigned char>(utf8_text[length]) & 0xC0) == 0x80) ++length;
  const std::string ansi = Utf8ToAnsi(utf8_text.substr(0, length));
  // When the conversion gives nothing, the fallback is used.
  return ansi.empty() ? fallback : ansi[0];
}

std::string IsoCaptionWithDelimiters(std::string_view caption, char field, char record) {
  const std::string codes = DecimalCode(field) + " " + DecimalCode(record);
  const size_t open = caption.find('(');
  // The closing parenthesis is looked for only after the opening one, and a missing one of either
  // adds a new pair: "ISO 2709 (old)" with 30 and 29 gives "ISO 2709 (#30 #29)".
  const size_t close = open == std::string_view::npos ? open : caption.find(')', open);
  if (close == std::string_view::npos) return std::string(caption) + " (" + codes + ")";
  return std::string(caption.substr(0, open + 1)) + codes + std::string(caption.substr(close));
}

ExportCoding CodingOfItem(int item) {
  switch (item) {
    case 0:
      return ExportCoding::kDos;
    case 1:
      return ExportCoding::kWindows;
    // Any item other than 0 or 1, including -1 for no selection, gives UTF-8.
    default:
      return ExportCoding::kUtf8;
  }
}

ExportForm FormOfItem(int item) {
  constexpr ExportForm kForms[] = {ExportForm::kIso2709, ExportForm::kText,   ExportForm::kMarcXml,
                                   ExportForm::kRis,     ExportForm::kBibTex, ExportForm::kCsv};
  // An item outside the list gives ISO 2709.
  return item >= 0 && item < static_cast<int>(std::size(kForms)) ? kForms[item] : ExportForm::kIso2709;
}

ExportSaveDialog SaveDialogFor(ExportForm form, const MessageCatalogue& catalogue, std::string folder) {
  ExportSaveDialog dialog;
  dialog.title = catalogue.Message(m::kSaveTitle);
  dialog.default_extension = ExtensionOf(form);
  if (form == ExportForm::kIso2709) {
    dialog.filter = "ISO-" + catalogue.Message(m::kFiles) + "|*.ISO";
  } else if (form == ExportForm::kText) {
    dialog.filter = "(*.TXT)|*.TXT";
  } else {
    // The index relies on the forms from kMarcXml on being numbered in the order of
    // kFormatNameItems: kRis minus kMarcXml is 1, which gives "RIS".
    dialog.filter = std::string(kFormatNameItems[static_cast<int>(form) - static_cast<int>(ExportForm::kMarcXml)]) +
                    " (*." + dialog.default_extension + ")|*." + dialog.default_extension;
  }
  dialog.folder = std::move(folder);
  return dialog;
}

std::string WithExtension(std::string path, std::string_view extension) {
  const size_t slash = path.find_last_of('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  // The search for a dot starts at the file name. "/a.b/list" gets the extension, while "list.txt"
  // and "list." are left as they are.
  if (path.find('.', name) == std::string::npos) path += "." + std::string(extension);
  return path;
}

std::string WithExportExtension(std::string path, ExportForm form) {
  return WithExtension(std::move(path), ExtensionOf(form));
}

std::vector<std::string> ReadFstMenu(const AnswerList& lines) {
  std::vector<std::string> entries;
  // Lines are read in pairs; a last name line without a description line gets an empty one.
  for (size_t i = 0; i < lines.size(); i += 2) {
    const std::string& name = lines[i].text;
    // A name line beginning with "*" ends the menu, and any lines after it are ignored.
    if (!name.empty() && name.front() == '*') break;
    const std::string description = i + 1 < lines.size() ? lines[i + 1].text : std::string();
    entries.push_back(AnsiToUtf8(name) + " - " + AnsiToUtf8(description));
  }
  return entries;
}

std::string FstNameOfEntry(std::string_view entry) {
  // The name is the entry up to its first blank, or the whole entry when there is none: "exp1 -
  // Brief" gives "EXP1".
  return Utf8UpperCase(entry.substr(0, entry.find(' ')));
}

ExportHeadings HeadingsFor(const ResultSelection& result, const MessageCatalogue& catalogue) {
  ExportHeadings headings;
  headings.query = catalogue.Message(m::kQuery) + " - " + result.query;
  headings.database = catalogue.Message(m::kDatabase) + " - " + result.database + "  " +
                      catalogue.Message(m::kFound) + " - " + std::to_string(result.hits);
  headings.marked = catalogue.Message(m::kMarked) + " " + std::to_string(result.marked.size());
  return headings;
}

ExportClosing ClosingMessage(const ExportSummary& summary, const std::vector<std::string>& skipped_includes,
                             const MessageCatalogue& catalogue) {
  ExportClosing closing;
  // The count written always comes first, followed by a line for each notice.
  closing.text = catalogue.Message(m::kDone) + " (" + std::to_string(summary.written) + ")";
  // Each notice starts a new line with its message, then a blank and the rest when there is any.
  auto line = [&](int message, const std::string& rest) {
    closing.text += "\n" + catalogue.Message(message);
    if (!rest.empty()) closing.text += " " + rest;
  };
  if (summary.cancelled) line(m::kCancelled, "");
  // Three cut records 5, 17 and 20 add "3: MFN 5, 17, 20" after the message.
  if (!summary.cut.empty()) line(m::kCutRecords, std::to_string(summary.cut.size()) + ": MFN " + MfnList(summary.cut));
  if (!skipped_includes.empty()) {
    std::string includes;
    for (const std::string& include : skipped_includes) includes += (includes.empty() ? "" : ", ") + include;
    line(m::kIncludesMissing, includes);
  }
  if (summary.format_failures > 0) {
    // Only the first failing record's MFN and code are named, next to the total number of
    // failures.
    line(m::kFstFormatFailed, std::to_string(summary.format_failures) + " (MFN " +
                                  std::to_string(summary.first_format_failure_mfn) + ": " +
                                  std::to_string(summary.first_format_failure_code) + ")");
  }
  if (summary.source_failure) {
    const SourceFailure& failure = *summary.source_failure;
    // The code when the server answered; nothing when no exchange was possible.
    line(m::kServerFailed, failure.exchange == kExchangeOk ? "(" + std::to_string(failure.return_code) + ")" : "");
    // Only server and write failures mark the message as an error; cancelling, cut records,
    // missing includes and format failures remain notices.
    closing.error = true;
  }
  if (summary.write_failed) {
    line(m::kWriteFailed, "");
    closing.error = true;
  }
  return closing;
}

}  // namespace talum
