/*
 * Turns print-dialog choices into plain values that need no window. A target choice is checked
 * against the profile and may fall back to the file. An opening gets its heading lines, and a file
 * or PDF run gets a save dialog that fits its document. The functions share no state; they only
 * read the profile and the message catalogue.
 */
#include "output/print_dialog_rules.h"

#include "output/print_mail.h"
#include "station/profile_keys.h"

namespace talum {

PrintTarget CheckTarget(PrintTarget chosen, const IniStore& profile, std::string* refusal) {
  std::string_view refused;
  // Mail is refused when MAILHOST reads empty, and paper when Paperable reads false. Since
  // `chosen` is a single value, at most one of the two checks can set `refused`.
  if (chosen == PrintTarget::kMail && Read(profile, profile::kMailHost).empty()) refused = kMailHostMissing;
  if (chosen == PrintTarget::kPaper && !Read(profile, profile::kPaperable)) refused = kNoPaperPrinting;
  // An empty `refused` means no rule applied, so the choice stands and `refusal` is left
  // untouched. A null `refusal` makes the fallback to the file silent.
  if (refused.empty()) return chosen;
  if (refusal) *refusal = refused;
  return PrintTarget::kFile;
}

std::vector<std::string> OpeningHeadings(const ResultSelection& result, const MessageCatalogue& catalogue) {
  // The third line stays empty for the reader to fill in. DocumentHead skips empty lines, so a
  // blank third line adds nothing to the document.
  return {HeadingsFor(result, catalogue).query,
          catalogue.Message(msg::exporting::kDatabase) + " - " + result.database, ""};
}

ExportSaveDialog PrintSaveDialog(PrintKind kind, const MessageCatalogue& catalogue, std::string folder) {
  ExportSaveDialog dialog;
  dialog.title = catalogue.Message(msg::printing::kSaveTitle);
  if (kind == PrintKind::kRtf) {
    // An RTF document may also be saved under an HTML pattern. In each "|" pair the first part is
    // the label and the second lists its patterns.
    dialog.filter = "RTF files|*.RTF|HTML files|*.htm;*.html|All files|*.*";
    dialog.default_extension = "RTF";
  } else {
    dialog.filter = "HTML files|*.htm;*.html|All files|*.*";
    dialog.default_extension = "htm";
  }
  dialog.folder = std::move(folder);
  return dialog;
}

ExportSaveDialog PdfSaveDialog(const MessageCatalogue& catalogue, std::string folder) {
  ExportSaveDialog dialog;
  dialog.title = catalogue.Message(msg::printing::kSaveTitle);
  dialog.filter = catalogue.Message(msg::printing::kPdfFiles) + "|*.pdf";
  dialog.default_extension = "pdf";
  dialog.folder = std::move(folder);
  return dialog;
}

std::string FileMadeQuestion(const MessageCatalogue& catalogue, std::string_view path) {
  return catalogue.Message(msg::printing::kFileMade) + "  " + std::string(path) + "  " +
         catalogue.Message(msg::printing::kOpenIt);
}

}  // namespace talum
