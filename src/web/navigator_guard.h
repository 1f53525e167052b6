#pragma once
// What the navigator refuses. Its "TALUM:" requests write and delete records,
// write files and call local libraries, and its "TALUMFILE:" links open local
// files past the browser's blocking of file links; an ordinary web page shown in
// the navigator must not reach any of that. These rules decide; the window acts.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace talum {

// Whether the page at `page_address` may make "TALUM:" requests and follow
// "TALUMFILE:" links: a page the navigator made itself ("TALUM:" pages, the
// empty page, files in the work folder, which the workstation writes from the
// server's files and formats), or a page of a host that one of the search
// sites' start addresses names (same scheme, host and port).
bool PageMayRequest(std::string_view page_address, std::string_view work_folder,
                    std::span<const std::string> site_addresses);

// The file a "TALUMFILE:" path names, with "." and ".." and links resolved, when
// it lies inside the work folder; nullopt otherwise.
std::optional<std::string> WorkFolderFile(std::string_view path, std::string_view work_folder);

// The work folder name of a copy of a server file: "@TALUM_", path code, "_",
// database, "_" and the file name with its folder separators, colons and
// blanks made "_", so that the name never leaves the folder.
std::string ServerFileCopyName(int path_code, std::string_view database, std::string_view file_name);

// The file name a full text downloaded from `address` gets: the last segment
// of its path, without its query, when that is a plain name. Only http and
// https addresses are downloaded; nullopt for anything else.
std::optional<std::string> DownloadFileName(std::string_view address);

// A plain file name for a file the navigator writes into a folder: the last
// segment of `name` (both separators), nullopt when nothing usable is left
// ("", ".", "..").
std::optional<std::string> BareFileName(std::string_view name);

// The largest portion of hits or terms one page asks for.
inline constexpr int kMaxPagePortion = 1000;
// A portion a request asks for, within 1 .. kMaxPagePortion; `fallback` when the
// request names none or a number below 1.
int BoundedPortion(int requested, int fallback);

}  // namespace talum
