#pragma once
// Small text and file-name helpers used across the workstation.

#include <string>
#include <string_view>

namespace talum {

// The text without blanks and control characters (bytes up to 32) at both ends,
// or at its end only.
std::string_view Trim(std::string_view text);
std::string_view TrimEnd(std::string_view text);
// Equal when the ASCII letters are upper-cased (other bytes compare as they are).
bool EqualsNoCase(std::string_view a, std::string_view b);
// The number of characters of a UTF-8 text: the bytes that do not continue a
// character.
size_t Utf8CharacterCount(std::string_view utf8);

// Colon, backslash, slash and blank each become "_" (names of work-folder files).
std::string CleanFileName(std::string_view name);
// Every byte below 32 becomes `replacement`.
std::string ReplaceControls(std::string_view text, char replacement);
// 1-based position of `needle` in `text`, searching from position `start`; 0 when it
// is not found, when it is empty, or when `start` is below 1 or beyond the end.
int PosFrom(std::string_view needle, std::string_view text, int start);
// `count` copies of `c` ("" for a count below 1).
std::string RepeatChar(char c, int count);
// The first `count` bytes read as a decimal number; 0 when they are not one.
int BytesToInt(std::string_view text, int count);
// "dd-mm-yyyy" -> "mm-dd-yyyy": characters 4 and 5, "-", characters 1 and 2, then the
// rest from character 6. Parts a short text lacks are simply missing.
std::string SwapDayMonth(std::string_view date);
// True for a name whose extension is .JPG, .JPEG or .GIF in any letter case.
bool IsPictureFile(std::string_view file_name);

// Whether a file name matches a mask: "*" any run of characters, "?" one byte; a
// final ".*" also matches names without a dot.
bool MatchFileMask(std::string_view mask, std::string_view name);

// Deletes the ordinary files directly in `folder` whose names match `mask` ("*" any
// run of characters, "?" one byte; a final ".*" also matches names without a dot,
// so "@TALUM_*.*" takes every file that begins with "@TALUM_"). Links, folders and
// other special files are left alone, whatever their names, so nothing outside the
// folder is ever reached. A mask holding a slash matches nothing. Returns the number
// of files deleted, or -1 when the folder cannot be read.
int DeleteFilesByMask(const std::string& folder, std::string_view mask);

}  // namespace talum
