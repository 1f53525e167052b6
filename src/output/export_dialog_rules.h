#pragma once
// The rules of the export dialog that do not need a window: its modes and their
// fall-back, the MFN range check, the delimiter fields, the save dialog, the menu
// of field selection tables, the captions and the closing message.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/export_record.h"
#include "output/export_run.h"
#include "output/export_sources.h"
#include "records/answer_list.h"
#include "station/message_catalogue.h"
#include "station/result_selection.h"

namespace talum {

// Messages of the export dialog.
namespace msg::exporting {
inline constexpr int kMarked = 66;              // "marked:" and their number
inline constexpr int kAttention = 138;          // caption of the closing message
inline constexpr int kError = 140;              // caption of errors
inline constexpr int kQuery = 183;
inline constexpr int kModeMarked = 242;
inline constexpr int kModeMfnRange = 320;
inline constexpr int kModeWithoutMarked = 321;
inline constexpr int kModeWholeResult = 322;
inline constexpr int kFound = 331;
inline constexpr int kIso = 354;
inline constexpr int kText = 355;
inline constexpr int kFiles = 361;              // the ISO filter's "files"
inline constexpr int kBadMfnRange = 373;
inline constexpr int kWindowCaption = 375;
inline constexpr int kDatabase = 377;
inline constexpr int kSaveTitle = 378;
inline constexpr int kDone = 645;
inline constexpr int kCutRecords = 1450;        // records the ISO 2709 limits cut, named
inline constexpr int kCancelled = 1451;
inline constexpr int kServerFailed = 1452;      // a portion request failed, with its code
inline constexpr int kWriteFailed = 1453;
inline constexpr int kFstMissing = 1454;        // the chosen table is missing or empty
inline constexpr int kFstFormatFailed = 1455;   // a format of the table failed on records
inline constexpr int kCodePageMissing = 1456;
inline constexpr int kIncludesMissing = 1457;  // include lines of the table not expanded
inline constexpr int kMappingMissing = 1458;   // the mapping table is missing or maps nothing

inline constexpr int kAll[] = {kMarked,          kAttention,       kError,         kQuery,
                               kModeMarked,      kModeMfnRange,    kModeWithoutMarked, kModeWholeResult,
                               kFound,           kIso,             kText,          kFiles,
                               kBadMfnRange,     kWindowCaption,   kDatabase,      kSaveTitle,
                               kDone,            kCutRecords,      kCancelled,     kServerFailed,
                               kWriteFailed,     kFstMissing,      kFstFormatFailed, kCodePageMissing,
                               kIncludesMissing, kMappingMissing};
}  // namespace msg::exporting

// The items of the mode group, in their order.
enum class ExportMode { kWholeResult = 0, kMarked = 1, kWithoutMarked = 2, kMfnRange = 3 };

// The mode a choice comes to: the marked records, or the result without them,
// fall back to the whole result while nothing is marked.
ExportMode EffectiveMode(ExportMode chosen, size_t marked);
// The mode an opening selects: the marked records when there are any.
inline ExportMode OpeningMode(size_t marked) { return marked > 0 ? ExportMode::kMarked : ExportMode::kWholeResult; }

// The range of the MFN fields: from is 1 when empty or below 1, to the highest MFN
// when empty, capped at the highest MFN. Nothing when from lies above the highest
// MFN or to below from (message 373). A field that is not a number counts as empty.
std::optional<MfnRange> CheckMfnRange(std::string_view from, std::string_view to, int32_t highest);

// A control character typed into a delimiter field (below 32, not backspace)
// becomes the field's whole text; other keys are left to the field.
inline std::optional<char> TypedControlDelimiter(char32_t typed) {
  if (typed >= 32 || typed == U'\b') return std::nullopt;
  return static_cast<char>(typed);
}
// The byte a delimiter field stands for: its first character in the single-byte
// code page; `fallback` when the field is empty.
char DelimiterOfField(std::string_view utf8_text, char fallback);
// The caption of the ISO item with the chosen delimiters in its parentheses as
// "#" and their decimal codes: "ISO 2709 (#30 #29)". A caption without
// parentheses gets them appended.
std::string IsoCaptionWithDelimiters(std::string_view caption, char field, char record);

// The format group's items after ISO 2709 and text (messages 354 and 355): the
// names of the formats, the same in every language.
inline constexpr const char* kFormatNameItems[] = {"MARCXML", "RIS", "BibTeX", "CSV"};
// The form of a format item (0 ISO 2709, 1 text, then the named ones).
ExportForm FormOfItem(int item);

// The coding group's items: "DOS", "Windows", "UTF8" (the default).
inline constexpr const char* kCodingItems[] = {"DOS", "Windows", "UTF8"};
inline constexpr int kDefaultCodingItem = 2;
ExportCoding CodingOfItem(int item);

// The save dialog of the run.
struct ExportSaveDialog {
  std::string title;
  std::string filter;             // "name|*.EXT" as the main window's dialog takes it
  std::string default_extension;  // without the dot
  std::string folder;             // the work folder
};
ExportSaveDialog SaveDialogFor(ExportForm form, const MessageCatalogue& catalogue, std::string folder);
// A file name without a '.' gets "." and the extension. Only the name counts, not
// the folders above it ("/a.b/list" gets one).
std::string WithExtension(std::string path, std::string_view extension);
// WithExtension with the form's extension (".ISO", ".TXT", ".XML", ".RIS", ".BIB", ".CSV").
std::string WithExportExtension(std::string path, ExportForm form);

// The menu of field selection tables (EXPORTMNU of the database): pairs of lines,
// name and description, up to a name line beginning with "*"; each entry reads
// "name - description" (UTF-8; the file is in the single-byte code page).
std::vector<std::string> ReadFstMenu(const AnswerList& lines);
// The table an entry names: its text up to the first blank, upper-cased.
std::string FstNameOfEntry(std::string_view entry);

// The three heading lines of an opening: the query, the database with the hits,
// the marked records.
struct ExportHeadings {
  std::string query;
  std::string database;
  std::string marked;
};
ExportHeadings HeadingsFor(const ResultSelection& result, const MessageCatalogue& catalogue);

// The closing message: message 645 and the number written in parentheses, then a
// line for each thing the reader must know: the run was cancelled, records were
// cut (their number and MFNs), include lines of the table were not expanded (so
// their fields are missing), a format of the table failed, the server failed a
// request, the file could not be written. `error` tells whether it is an error.
struct ExportClosing {
  std::string text;
  bool error = false;  // the server or the file failed: the file lacks records
};
ExportClosing ClosingMessage(const ExportSummary& summary, const std::vector<std::string>& skipped_includes,
                             const MessageCatalogue& catalogue);

// The most MFNs the closing message names; the number is always given.
constexpr size_t kMaxNamedMfns = 100;

}  // namespace talum
