/*
 * Parses a resource link made of a scheme, a kind, a path code, a database and a name, and builds
 * the work-folder file name for such a resource. ReadPaneResource splits the text after the scheme
 * at its first three commas only. PaneResourceFile passes the database and the name through
 * CleanPart before joining them, so neither part can add a folder level.
 */
#include "reader/order_pane_files.h"

#include "records/numbers.h"
#include "records/text_functions.h"

namespace talum {
namespace {

constexpr int kServerFile = 3;

// Separators, blanks, colons and control bytes become "_"; a part of dots alone
// cannot climb out of the folder either.
std::string CleanPart(std::string_view part) {
  std::string clean = CleanFileName(ReplaceControls(part, '_'));
  // A part made only of dots, such as "..", becomes as many underscores; an empty part also passes
  // this test and stays empty.
  if (clean.find_first_not_of('.') == std::string::npos) clean.assign(clean.size(), '_');
  return clean;
}

}  // namespace

std::optional<PaneResource> ReadPaneResource(std::string_view link) {
  constexpr std::string_view kScheme = "TALUM:";
  if (link.size() < kScheme.size() || !EqualsNoCase(link.substr(0, kScheme.size()), kScheme)) return std::nullopt;
  std::string_view rest = link.substr(kScheme.size());
  std::string parts[4];
  for (int i = 0; i < 4; ++i) {
    // The fourth part takes the whole rest, commas included, so "3,5,DB,a,b" gives the name "a,b".
    const size_t comma = i < 3 ? rest.find(',') : std::string_view::npos;
    if (i < 3 && comma == std::string_view::npos) return std::nullopt;
    parts[i] = std::string(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  const std::optional<int32_t> kind = ParseInt(parts[0]);
  const std::optional<int32_t> path_code = ParseInt(parts[1]);
  // Only kind 3 passes; an empty database part is accepted, but an empty name is not.
  if (!kind || *kind != kServerFile || !path_code || parts[3].empty()) return std::nullopt;
  return PaneResource{*path_code, parts[2], parts[3]};
}

std::string PaneResourceFile(std::string_view work_folder, int kind, std::string_view database,
                             std::string_view name) {
  return std::string(work_folder) + "@TALUM_" + std::to_string(kind) + "_" + CleanPart(database) + "_" +
         CleanPart(name);
}

}  // namespace talum
