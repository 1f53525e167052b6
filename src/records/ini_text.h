#pragma once
// The one reader of INI texts, for the workstation's profile and local file and
// for the server's own files: "[section]" lines open a section, "key=value"
// lines inside one give a value. Names and values are trimmed of blanks and
// control characters; lines beginning with ";" or "#", lines without "=",
// lines with an empty key and lines before the first section are passed over.
// When a key stands twice in a section the first line counts, as the stores
// built on this reader keep it.

#include <functional>
#include <string_view>

namespace talum {

using IniEntry = std::function<void(std::string_view section, std::string_view key, std::string_view value)>;

// Calls `entry` for every value of the text, in text order (lines end at CR LF,
// CR or LF), and `section` (when given) for every section opened, even one
// without values.
void ReadIniText(std::string_view text, const IniEntry& entry,
                 const std::function<void(std::string_view section)>& section = {});

}  // namespace talum
