/*
 * Gathers text helpers that work on bytes and fold case for ASCII letters only, plus a file-mask
 * matcher that DeleteFilesByMask uses to clear files from one folder. WildcardMatch matches the
 * masks, and MatchFileMask adds one retry for a final ".*". The other helpers stand alone.
 */
#include "records/text_functions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "records/numbers.h"

namespace talum {

namespace {
// Every byte up to 32 counts, so tabs and line breaks are trimmed too; bytes from 128 up are kept
// because the char is read as unsigned.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
  return TrimEnd(text);
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

size_t Utf8CharacterCount(std::string_view utf8) {
  size_t count = 0;
  // Each byte not of the form 10xxxxxx starts a character, so the two-byte "Ё" followed by "a"
  // counts as 2.
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}
namespace {

// The `length` characters from 1-based position `pos`; what lies beyond the end is
// missing.
std::string_view Part(std::string_view text, size_t pos, size_t length = std::string_view::npos) {
  // A position past the size gives nothing; a position equal to the size gives only the last byte.
  if (pos > text.size()) return {};
  return text.substr(pos - 1, length);
}

// "*" matches any run of bytes, "?" one byte, everything else itself. Greedy with
// one back-tracking point: time grows with mask length times name length, no worse.
bool WildcardMatch(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    // After a '*', a mismatch sends the star back to take one more byte. So "a*c" against "abbc"
    // first lets the star take nothing, then "b", and matches once it takes "bb".
    if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool MatchFileMask(std::string_view mask, std::string_view name) {
  if (WildcardMatch(mask, name)) return true;
  // "name.*" also takes names without an extension, as the work-folder mask expects.
  return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
         WildcardMatch(mask.substr(0, mask.size() - 2), name);
}

std::string CleanFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == ':' || c == '\\' || c == '/' || c == ' ') c = '_';
  }
  return out;
}

std::string ReplaceControls(std::string_view text, char replacement) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32) c = replacement;
  }
  return out;
}

int PosFrom(std::string_view needle, std::string_view text, int start) {
  // Searching for "b" in "abcb" from position 3 starts at offset 2 and reports 4.
  if (needle.empty() || start < 1 || static_cast<size_t>(start) > text.size()) return 0;
  const size_t at = text.find(needle, static_cast<size_t>(start) - 1);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string RepeatChar(char c, int count) {
  return count < 1 ? std::string() : std::string(static_cast<size_t>(count), c);
}

int BytesToInt(std::string_view text, int count) {
  if (count < 1) return 0;
  // A count past the end reads the whole text.
  return StrToIntDef(text.substr(0, static_cast<size_t>(count)), 0);
}

std::string SwapDayMonth(std::string_view date) {
  std::string out(Part(date, 4, 2));
  out += '-';
  out += Part(date, 1, 2);
  out += Part(date, 6);
  return out;
}

bool IsPictureFile(std::string_view file_name) {
  const size_t folder_end = file_name.find_last_of("/\\");
  // The folder part is dropped so that a dot in a folder name is not taken for an extension.
  if (folder_end != std::string_view::npos) file_name.remove_prefix(folder_end + 1);
  const size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(file_name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  return extension == ".JPG" || extension == ".JPEG" || extension == ".GIF";
}

int DeleteFilesByMask(const std::string& folder, std::string_view mask) {
  namespace fs = std::filesystem;
  std::error_code walk_error;
  fs::directory_iterator it(folder, walk_error);
  // A folder that cannot be opened gives -1; a mask holding '/' gives 0, but only after that
  // check.
  if (walk_error) return -1;
  if (mask.find('/') != std::string_view::npos) return 0;
  int deleted = 0;
  // An error while advancing ends the walk, and the files deleted up to then are still counted.
  for (; !walk_error && it != fs::directory_iterator(); it.increment(walk_error)) {
    std::error_code error;
    // symlink_status: a link is judged as a link, never by what it points to.
    const fs::file_status status = it->symlink_status(error);
    if (error || !fs::is_regular_file(status)) continue;
    if (!MatchFileMask(mask, it->path().filename().string())) continue;
    // A file that cannot be removed is skipped, and the walk goes on.
    if (fs::remove(it->path(), error)) ++deleted;
  }
  return deleted;
}

}  // namespace talum
