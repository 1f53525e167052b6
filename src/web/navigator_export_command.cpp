// Command 7 of the navigator: the records of an expression, an MFN range or
// the selected results into a text or ISO 2709 file the reader chooses, with
// their full texts beside it when asked.

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "format/path_codes.h"
#include "net/commands.h"
#include "output/export_record.h"
#include "output/fst_table.h"
#include "output/iso2709_writer.h"
#include "records/code_page.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "station/ini_key.h"
#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/workstation.h"
#include "web/navigator_commands.h"
#include "web/navigator_export.h"
#include "web/navigator_guard.h"
#include "web/navigator_messages.h"

namespace talum {
namespace {

// Hits asked for per search query, so the pages start at 1, 1001, 2001 and so on.
constexpr int kSearchStep = 1000;

// The MFNs of every hit of the expression.
std::vector<int> ExpressionRecords(ExchangeEngine& engine, const std::string& database, const std::string& expression) {
  std::vector<int> mfns;
  for (int first = 1;; first += kSearchStep) {
    AnswerList answer;
    // A failed query or an answer under two entries ends the paging. Entry 1 holds the hit count,
    // and each entry from 2 on carries an MFN in its tag.
    if (RunSearchQuery(engine, database, expression, kSearchStep, first, "", answer) != 1 || answer.size() < 2) break;
    const int hits = std::atoi(answer[1].text.c_str());
    for (size_t i = 2; i < answer.size(); ++i) mfns.push_back(answer[i].tag);
    // Stops on a page with no MFN, when the next start passes the hit count (2500 hits end after
    // the page starting at 2001), or once kMaxExportRange MFNs are held.
    if (answer.size() == 2 || first + kSearchStep > hits || mfns.size() >= static_cast<size_t>(kMaxExportRange)) break;
  }
  return mfns;
}

}  // namespace

void NavigatorCommands::Export(const NavigatorRequest& request, const NavigatorState& state,
                               const std::string& database) {
  ExchangeEngine& engine = workstation_.engine();
  std::vector<int> mfns;
  const std::string expression = request.Value(names_.Name(NavParam::kSexp));
  const int from = request.Integer(names_.Name(NavParam::kExportFrom), 0);
  const int to = request.Integer(names_.Name(NavParam::kExportTo), 0);
  // The expression wins over an MFN range, and the range wins over the selected results.
  if (!expression.empty()) {
    mfns = ExpressionRecords(engine, database, expression);
  } else if (from > 0 || to > 0) {
    AnswerList max;
    if (GetMaxMfn(engine, database, max) == 1 && !max.empty())
      mfns = ExportRange(from, to, std::atoi(max[0].text.c_str()) - 1);
  } else {
    for (const std::string& text : state.selected.texts())
      if (const int mfn = std::atoi(text.c_str()); mfn > 0) mfns.push_back(mfn);
  }
  // Nothing is reported when no record is found, the window gives no export hook, or the reader
  // cancels.
  if (mfns.empty() || !hooks_.export_file) return;
  const bool text_kind = Utf8UpperCase(request.Value(names_.Name(NavParam::kExportFmt))) == "TXT";
  std::string path = hooks_.export_file(text_kind);
  if (path.empty()) return;
  const std::string extension = text_kind ? ".TXT" : ".ISO";
  // An extension is added only when the name has none, so "list" becomes "list.TXT" but "list.dat"
  // stays.
  if (std::filesystem::path(path).extension().empty()) path += extension;
  const std::string folder = std::filesystem::path(path).parent_path().string() + "/";

  std::vector<FstEntry> fst;
  if (const std::string name = request.Value(names_.Name(NavParam::kExportFst)); !name.empty()) {
    // Tables the FST names are read from the database settings, with ".FST" added when they have
    // no extension. A table that is not found gives empty text.
    fst = LoadFstTable(name, [&](std::string_view table) {
            std::string file(table);
            if (std::filesystem::path(file).extension().empty()) file += ".FST";
            const std::string* text = nullptr;
            workstation_.resources().GetServerTextBlock(kDatabaseSettings, database, file, text);
            return text ? *text : std::string();
          }).entries;
  }
  const std::string code = Utf8UpperCase(request.Value(names_.Name(NavParam::kExportCode)));
  // The coding is matched by substring with DOS checked first; any other value means UTF-8.
  const ExportCoding coding = code.find("DOS") != std::string::npos   ? ExportCoding::kDos
                              : code.find("WIN") != std::string::npos ? ExportCoding::kWindows
                                                                      : ExportCoding::kUtf8;
  const bool full_texts = request.Integer(names_.Name(NavParam::kExportFullText), 0) != 0;
  const int full_text_tag = Read(workstation_.profile(), profile::kTagFullText);

  std::optional<ExportEncoder> encoder;
  try {
    // If the encoder cannot be built for the asked coding, it is built for Windows instead.
    encoder.emplace(coding);
  } catch (const std::runtime_error&) {
    encoder.emplace(ExportCoding::kWindows);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  int written = 0;
  // Only a stream that failed to open sets failure to -1. Later write errors show as a bad stream,
  // which also stops the loop.
  int failure = out ? 0 : -1;
  AnswerList scratch;
  for (const int mfn : mfns) {
    if (!out) break;
    AnswerList record;
    // Records that cannot be read, have a negative first entry, or are deleted are skipped and not
    // counted.
    if (ReadRecord(engine, database, mfn, false, record) != 1 || record.empty() ||
        std::atoi(record[0].text.c_str()) < 0 || RecIsDeleted(record))
      continue;
    // Full texts go beside the export file before the record is written, and download or server
    // failures are ignored.
    if (full_texts) {
      for (const FullTextSource& source : FullTextSources(record, full_text_tag)) {
        const std::string local = folder + source.local_name;
        if (!source.address.empty()) {
          DownloadFile(source.address, local);
          continue;
        }
        AnswerList answer;
        const std::string* bytes = nullptr;
        if (workstation_.resources().GetServerBinary(kDatabaseDocuments, database, source.server_file, answer, bytes) ==
                1 &&
            bytes)
          std::ofstream(local, std::ios::binary | std::ios::trunc) << *bytes;
      }
    }
    // A non-zero reshaping result skips the record, so it is neither written nor counted.
    if (!fst.empty() && ReshapeByFst(workstation_.formats(), database, fst, record, scratch) != 0) continue;
    encoder->Encode(record);
    std::string bytes;
    // The ISO form sets its UTF-8 flag only for the UTF-8 coding.
    if (text_kind)
      bytes = TextExportRecord(record);
    else
      AppendIso2709Record(record, "", {kIsoFieldDelimiter, kIsoRecordDelimiter, coding == ExportCoding::kUtf8}, bytes);
    out << bytes;
    ++written;
  }
  out.close();
  // Closing first lets a failed flush show in the stream state. Both failure cases report -1 with
  // the error caption.
  if (failure != 0 || !out) {
    workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                               workstation_.Message(msg::kErrorCaption) + ": " + std::to_string(failure ? failure : -1),
                               PromptIcon::kExclamation);
    return;
  }
  // The reported count covers only records actually written, not skipped ones.
  workstation_.prompt().Tell(workstation_.Message(msg::kAttention),
                             workstation_.Message(msg::kRecordsExported) + " " + std::to_string(written),
                             PromptIcon::kInformation);
}

}  // namespace talum
