#pragma once
// The files the description pane of the reader's orders writes for a "TALUM:"
// resource link: in the work folder only, under "@TALUM_", the kind, "_", the
// database, "_" and the resource name, every part cleaned, so that no name from
// the server reaches another folder or hides a separator.

#include <optional>
#include <string>
#include <string_view>

namespace talum {

// A resource link "TALUM:" kind "," path code "," database "," name (the scheme
// in any letter case). Kinds other than 3 (a server file) are not resources of
// the pane.
struct PaneResource {
  int path_code = 0;
  std::string database;  // empty: the order database
  std::string name;
};
std::optional<PaneResource> ReadPaneResource(std::string_view link);

// The work-folder path of a resource's file; `work_folder` ends with "/".
std::string PaneResourceFile(std::string_view work_folder, int kind, std::string_view database,
                             std::string_view name);

}  // namespace talum
