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
inline constexpr int kPageSetup = 1470;    // the page setup's caption and the button that opens it
inline constexpr int kPaperSize = 1471;
inline constexpr int kWidth = 1472;
inline constexpr int kHeight = 1473;
inline constexpr int kOrientation = 1474;
inline constexpr int kMargins = 1475;
inline constexpr int kLeft = 1476;
inline constexpr int kRight = 1477;
inline constexpr int kTop = 1478;
inline constexpr int kBottom = 1479;
inline constexpr int kFont = 1480;
inline constexpr int kFormat = 1481;
inline constexpr int kHeading = 1482;
inline constexpr int kTarget = 1483;
inline constexpr int kRecords = 1484;
inline constexpr int kProgress = 1485;
inline constexpr int kNoPrinter = 1486;    // no printer installed: print to a PDF file?
inline constexpr int kPdfFiles = 1487;
inline constexpr int kMailFileUnread = 1488;  // the document's file could not be read back, with its name
inline constexpr int kIncomplete = 1489;      // a portion request failed: the document lacks records

inline constexpr int kAll[] = {kPrint,   kClose,   kFile,       kPaper,     kSentToPrinter, kSaveTitle,
                               kFileMade, kOpenIt, kLandscape,  kPortrait,  kRecipient,     kPageSetup,
                               kPaperSize, kWidth, kHeight,     kOrientation, kMargins,     kLeft,
                               kRight,   kTop,     kBottom,     kFont,      kFormat,        kHeading,
                               kTarget,  kRecords, kProgress,   kNoPrinter, kPdfFiles,      kMailFileUnread,
                               kIncomplete};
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
// The save dialog of a PDF file printed instead of paper (no printer installed).
ExportSaveDialog PdfSaveDialog(const MessageCatalogue& catalogue, std::string folder);

// The question after an RTF file is written: message 569, the file, message 570.
std::string FileMadeQuestion(const MessageCatalogue& catalogue, std::string_view path);

}  // namespace talum
