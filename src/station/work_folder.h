#pragma once
// The work folder (profile key Workdir) holds the pictures and other files fetched
// from the server, under names beginning with "@TALUM_". Libraries configure it
// for Windows workstations ("c:\talumwrk\", ".\tmp\", "temp\"); on Linux the value
// is mapped to a folder the user can write:
//
//   configured value                     folder (W = working directory, H = home)
//   shorter than 3 characters            W
//   "~/x/"                               H/x/
//   "/x/" (slashes only)                 /x/, a Linux path used as it stands
//   "c:\x\", "c:/x/" (drive, absolute)   H/x/: the home stands for the drive's root,
//                                        whatever the letter
//   "\x\" (rooted, no drive)             H/x/, like "c:\x\"
//   "\\server\share\x\" (network)        H/server/share/x/: no share is mounted
//                                        for us, so it becomes a folder of the user
//   "c:x\", "c:.\x\" (drive, relative)   W/x/
//   ".\x\", "..\x\", "x\"                W/x/, W/../x/ (resolved), W/x/
//
// Backslashes become slashes, "." and ".." are resolved, and the result always
// ends with "/" because file names are appended to it directly. Without a home
// folder W stands in for H.

#include <string>
#include <string_view>

namespace talum {

// `working_directory` ends with "/"; `home_directory` may be empty.
std::string NormaliseWorkFolder(std::string_view value, std::string_view working_directory,
                                std::string_view home_directory);

// $HOME, or empty when it is not set.
std::string HomeDirectory();

// Creates the folder with all missing parents. True when it exists afterwards.
bool CreateWorkFolder(const std::string& folder);

}  // namespace talum
