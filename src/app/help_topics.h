#pragma once
// Where the help is and which of its topics explains a control. The help of a
// library is one HTML page beside the workstation's configuration, named as the
// profile's help file (HLPFILE) with the extension ".html"; its topics are the
// page's anchors.

#include <string>
#include <string_view>
#include <vector>

namespace talum {

// The HTML help page for the configured help file: its folder and base name,
// extension ".html" ("/w/talumr.hlp" -> "/w/talumr.html").
std::string HelpPagePath(std::string_view help_file);

// The anchor of the topic that explains a control, from the object names of the
// control and its parents, innermost first: the first name with a topic wins.
// Empty when none has one (the help opens at its beginning).
std::string HelpTopicFor(const std::vector<std::string>& names);

}  // namespace talum
