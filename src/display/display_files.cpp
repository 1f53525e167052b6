/*
 * Supplies the full display's files from the work folder: barcode pictures drawn by the barcode
 * library, copies of server files, the files of records' internal resources, and page pictures
 * with highlight words underlined. ServerFile hands code 12 to InternalResource and sends
 * qualifying page pictures on to UnderlinedPage. UnderlinedPage asks the server where the words
 * stand and keeps the plain copy when the answer yields no boxes. The settings, the highlight
 * words and the random generator are shared state, and SetHighlightWords must come before
 * ServerFile for any underlining to happen.
 */
#include "display/display_files.h"

#include <filesystem>
#include <fstream>

#include "net/commands.h"
#include "net/server_resources.h"
#include "records/code_page.h"
#include "records/escapes.h"
#include "records/record.h"
#include "records/text_functions.h"
#include "web/barcode_file.h"
#include "web/page_picture.h"
#include "web/word_boxes.h"

namespace talum {
namespace {

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // True only when both the write and the flush succeed; a stream that could not be opened fails
  // the write.
  return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
}

bool Exists(const std::string& path) {
  std::error_code error;
  // The error_code overload makes an unreadable path count as absent instead of throwing.
  return std::filesystem::exists(path, error);
}

}  // namespace

std::string DisplayFiles::BarcodeFile(std::string_view text) {
  TFBarcode barcode;
  barcode.SetTyp(static_cast<uint8_t>(settings_.barcode_type));
  barcode.SetHeight(settings_.barcode_height);
  // A text the configured barcode type cannot draw throws EBarcodeError, which becomes an empty
  // path, the interface's "no picture".
  try {
    return MakeBarcodeFile(barcode, text, settings_.work_folder);
  } catch (const EBarcodeError&) {
    return {};
  }
}

std::string DisplayFiles::ServerFile(const ServerFileReference& reference) {
  if (reference.path_code == kInternalResource)
    return InternalResource(reference.database, reference.mfn, reference.occurrence).path;
  // Existence is the only cache check: a copy that exists is returned without asking the server,
  // however old it is.
  const std::string copy = settings_.work_folder + LocalCopyName(reference);
  if (!Exists(copy)) {
    AnswerList answer;
    const std::string* bytes = nullptr;
    resources_.GetServerBinary(reference.path_code, reference.database, reference.file_name, answer, bytes);
    // When the server gives no bytes, an empty file is still written, so later calls find it and
    // reuse it instead of asking again.
    WriteFile(copy, bytes ? std::string_view(*bytes) : std::string_view());
  }
  // Underlining needs the page-picture code, an MFN above zero, at least one highlight word and a
  // picture file name; anything else returns the copy as it is.
  if (reference.path_code == kPagePictures && reference.mfn > 0 && !words_.empty() &&
      IsPictureFile(reference.file_name))
    return UnderlinedPage(reference, copy);
  return copy;
}

std::string DisplayFiles::UnderlinedPage(const ServerFileReference& reference, const std::string& plain_copy) {
  AnswerList terms;
  // Each word is asked for as prefix + word + "$"; with the default prefix, ПУШКИН becomes
  // "DS=ПУШКИН$".
  for (const std::string& word : words_) terms.push_back({settings_.word_prefix + word + "$", 0});
  AnswerList answer;
  ReadTermLocations(engine_, reference.database, reference.mfn, terms, answer);
  const std::optional<std::vector<WordBox>> boxes = ReadWordBoxes(answer, words_.size());
  if (!boxes) return plain_copy;
  const std::string extension = std::filesystem::path(reference.file_name).extension().string();
  // Code 11 gives a name beginning "@TALUM_11_"; the random number below 1000000 lets underlinings
  // for different words land in different files.
  const std::string target = settings_.work_folder + "@TALUM_" + std::to_string(reference.path_code) + "_" +
                             CleanFileName(reference.database) + "_" + std::to_string(random_() % 1000000) +
                             CleanFileName(extension);
  return UnderlinePagePicture(plain_copy, target, *boxes) ? target : plain_copy;
}

ResourceFile DisplayFiles::InternalResource(std::string_view database, int mfn, int occurrence) {
  const std::string prefix = InternalResourcePrefix(database, mfn, occurrence);
  std::error_code error;
  // On a folder error the iterator is empty, so the search falls through to the server.
  for (const auto& entry : std::filesystem::directory_iterator(settings_.work_folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix))
      return {entry.path().string(), AnsiToUtf8(InternalResourceCaption(name, prefix.size()))};
  }
  AnswerList answer;
  const std::string format =
      "&uf('AV" + std::to_string(settings_.internal_resource_tag) + "#" + std::to_string(occurrence) + "')";
  // The call must return 1, and the field is the second answer entry.
  if (FormatRecord(engine_, database, format, mfn, answer) != 1 || answer.size() < 2) return {};
  const std::string& field = answer[1].text;
  std::string extension = SubfieldValue(field, 'A');
  if (extension.empty()) extension = "BMP";
  const std::string caption = SubfieldValue(field, 'T');
  const std::string content = UrlDecode(SubfieldValue(field, 'B'));
  // A field without content gives no file and an empty ResourceFile.
  if (content.empty()) return {};
  const std::string path =
      settings_.work_folder + InternalResourceName(database, mfn, occurrence, Utf8ToAnsi(caption), extension);
  if (!WriteFile(path, content)) return {};
  return {path, caption};
}

}  // namespace talum
