#pragma once
// The rules of the print dialog that need no window: its targets and when they
// are refused, the heading lines of an opening, the save dialog by the document's
// kind, and the work folder's file for paper and e-mail.

#include <string>
#include <string_view>
#include <vector>

#include "output/export_dialog_rules.h"
#include "output/print_document.h"
#include "station/ini_store.h"
#include "station/message_catalogue.h"
#include "station/result_selection.h"

namespace talum {

namespace msg::printing {
inline constexpr int kPrint = 68;          // the print browser's caption and print button
inline constexpr int kClose = 90;
inline constexpr int kFile = 328;
inline constexpr int kPaper = 329;
inline constexpr int kSentToPrinter = 545;
inline constexpr int kSaveTitle = 549;
inline constexpr int kFileMade = 569;
inline constexpr int kOpenIt = 570;
inline constexpr int kLandscape = 818;
inline constexpr int kPortrait = 819;
inline constexpr int kRecipient = 1302;
}  // namespace msg::printing

// Texts of the print dialog that the program holds itself.
inline constexpr std::string_view kNoPaperPrinting = "Печать на БУМАГУ не предусмотрена!";
inline constexpr std::string_view kFileOpenError = "File open error - ";
// The file of every run to paper or e-mail, in the work folder.
inline constexpr std::string_view kPrintTempFile = "@@temp.rtf";

// The items of the target group, in their order.
enum class PrintTarget { kFile = 0, kPaper = 1, kMail = 2 };

// The target a choice comes to: e-mail without MAILHOST, and paper when the
// profile forbids it (Paperable), go back to the file; `refusal` then gets the
// text to show (caption message 140).
PrintTarget CheckTarget(PrintTarget chosen, const IniStore& profile, std::string* refusal);

// The heading lines of an opening: the query line, the database line, an empty third.
std::vector<std::string> OpeningHeadings(const ResultSelection& result, const MessageCatalogue& catalogue);

// The save dialog of a file run: title message 549; RTF and HTML filters for an
// RTF document (default extension "RTF"), HTML only otherwise ("htm").
ExportSaveDialog PrintSaveDialog(PrintKind kind, const MessageCatalogue& catalogue, std::string folder);

}  // namespace talum
