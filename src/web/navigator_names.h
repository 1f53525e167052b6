#pragma once
// The names under which the navigator looks up a request's parameters, and the
// tags of the parameter record its page formats read. Libraries rename both in
// the profile's section Navigator ("PARNAME_" + key for a parameter name,
// "MODTAG_" + key for a tag); a request may name other tags for itself with
// the parameters named "MODTAG_" + key.

#include <array>
#include <string>
#include <string_view>

#include "station/ini_store.h"

namespace talum {

enum class NavParam {
  kCommand, kDbName, kDbNameDefault, kPftName, kPftNameDefault, kTopPftName, kBottomPftName,
  kReload, kPath, kFileName, kKey, kUrl, kSearch, kSearchName, kTrmRule, kTruncate, kPrefix,
  kQualifier, kLogic, kSexp, kQuery, kMarkWords, kSearchFrom, kSearchPortion, kSearchResult,
  kTermin, kTrmPrefix, kTrmPortion, kListName, kFreePar, kCheckName, kCheckPft, kEntryMfn,
  kEntryField, kEntryMode, kEntryActual, kEntryCheck, kExportFrom, kExportTo, kExportFmt,
  kExportCode, kExportFst, kExportFullText, kAction, kUserLibrary, kUserFunction, kUserData,
  kCount
};

enum class ModTag {
  kDbName, kSearch, kSearchResult, kSelectedResult, kList, kCountEnd, kPortion, kSexp,
  kCountBegin, kMarkWords, kQuery, kTrmPrefix, kPftName, kFreePar, kCount
};

class NavigatorNames {
 public:
  // The defaults ("C21COM", 1000 ...).
  NavigatorNames();
  // The profile's section Navigator over the defaults.
  static NavigatorNames Read(const IniStore& profile);

  const std::string& Name(NavParam p) const { return names_[static_cast<size_t>(p)]; }
  int Tag(ModTag t) const { return tags_[static_cast<size_t>(t)]; }
  // The request parameter that overrides the tag (`MODTAG_` + key, renamed by
  // the profile key `PARNAME_MODTAG_` + key).
  const std::string& TagParameter(ModTag t) const { return tag_names_[static_cast<size_t>(t)]; }

  int term_portion = 100;
  int search_portion = 20;
  int free_parameters = 20;
  int max_title_length = 80;
  std::string help_url = "TALUM:3,0,,Talum_Navigator_Help0.html";

 private:
  std::array<std::string, static_cast<size_t>(NavParam::kCount)> names_;
  std::array<int, static_cast<size_t>(ModTag::kCount)> tags_{};
  std::array<std::string, static_cast<size_t>(ModTag::kCount)> tag_names_;
};

}  // namespace talum
