#pragma once
// References to server files in formatted records ("10,,emblem.svg",
// "3,CAT,blok_noch.htm", "11,CAT,p1.jpg,25", "12,CAT,25,2") and the names of
// their copies in the work folder. Copies begin with "@TALUM_" so that the
// workstation removes them when it ends.

#include <optional>
#include <string>
#include <string_view>

#include "format/path_codes.h"

namespace talum {

struct ServerFileReference {
  int path_code = 0;
  std::string database;   // empty for codes 0 and 1
  std::string file_name;  // codes 0 to 11
  int mfn = 0;            // code 11: the record whose page the picture shows (0 none); code 12
  int occurrence = 1;     // code 12: the occurrence of the resource field
};

// The text up to the first comma (all of it when there is none); `text` keeps what
// follows the comma. References and links are read part by part with it.
std::string_view TakeCommaField(std::string_view& text);

// Path code, database and file name separated by commas. Codes 0 and 1 ignore the
// database; for 2, 3, 10 and 11 an empty database is `current_database`. Code 11
// may add "," and an MFN after the file name; code 12 is database, MFN and
// occurrence (1 when not a number). Empty for any other code, or a code that is
// not a number.
std::optional<ServerFileReference> ReadServerFileReference(std::string_view text,
                                                           std::string_view current_database);

// "@TALUM_" + code + "_" + database + "_" + file name, with colon, backslash, slash
// and blank of the database and of the file name made "_".
std::string LocalCopyName(const ServerFileReference& reference);

// The beginning every work-folder file of an internal resource has:
// "@TALUM_12_" + database (cleaned as above) + "_" + MFN + "_" + occurrence + "_".
std::string InternalResourcePrefix(std::string_view database, int mfn, int occurrence);
// The prefix, the caption in hexadecimal, "." and the extension (cleaned).
std::string InternalResourceName(std::string_view database, int mfn, int occurrence, std::string_view caption_ansi,
                                 std::string_view extension);
// The caption a resource file name carries: the text after the prefix up to the
// first ".", read as hexadecimal. `file_name` begins with the prefix.
std::string InternalResourceCaption(std::string_view file_name, size_t prefix_size);

// A work-folder path as a "file://" URL for HTML pages ("%XX" for every byte but
// letters, digits, "/", "-", "_", "." and "~").
std::string FileUrl(std::string_view path);

}  // namespace talum
