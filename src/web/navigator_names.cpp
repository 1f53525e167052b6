/*
 * Holds the default parameter names and record tags, and builds a NavigatorNames from those
 * defaults or from the profile's Navigator section layered over them. Both tables are indexed by
 * enum value, so their entries must stay in enum order, and kCount fixes their sizes. Read starts
 * from a default-constructed object and passes each current value as the fallback, so any setting
 * the profile lacks keeps its default.
 */
#include "web/navigator_names.h"

namespace talum {
namespace {

// Every profile lookup in Read uses this section.
constexpr std::string_view kSection = "Navigator";

// Profile key (after "PARNAME_") and default name, in the order of NavParam.
constexpr std::array<std::pair<std::string_view, std::string_view>, static_cast<size_t>(NavParam::kCount)>
    kParams{{{"COMMAND", "C21COM"},
             {"DBNAME", "I21DBN"},
             {"DBNAME_DEFAULT", "DBNAME_DEFAULT"},
             {"PFTNAME", "PFTNAME"},
             {"PFTNAME_DEFAULT", "PFTNAME_DEFAULT"},
             {"TOPPFTNAME", "TOPPFTNAME"},
             {"BOTTOMPFTNAME", "BOTTOMPFTNAME"},
             {"RELOAD", "RELOAD"},
             {"PATH", "PATH"},
             {"FILENAME", "FILENAME"},
             {"KEY", "KEY"},
             {"URL", "URL"},
             {"SEARCH", "S21STR"},
             {"SEARCHNAME", "S21P05"},
             {"TRMRULE", "S21P01"},
             {"TRUNCATE", "S21P02"},
             {"PREFIX", "S21P03"},
             {"CVALIF", "S21P04"},
             {"LOGIC", "S21LOG"},
             {"SEXP", "S21ALL"},
             {"QUERY", "QUERY"},
             {"MARKWORDS", "S21ALLTRM"},
             {"SEARCHFROM", "S21STN"},
             {"SEARCHPORTION", "S21CNR"},
             {"SEARCHRESULT", "SEARCHRESULT"},
             {"TERMIN", "T21TRM"},
             {"TRMPREFIX", "T21PRF"},
             {"TRMPORTION", "T21CNR"},
             {"LISTNAME", "LISTNAME"},
             {"FREEPAR", "FREEPAR"},
             {"CHECKNAME", "CHECKNAME"},
             {"CHECPFT", "CHECKPFT"},
             {"ENTRY_MFN", "ENTRY_MFN"},
             {"ENTRY_FIELD", "R21STR"},
             {"ENTRY_MODE", "R21UPD"},
             {"ENTRY_ACTUAL", "R21IFP"},
             {"ENTRY_DBNFLC", "ENTRY_DBNFLC"},
             {"EXPORT_FROMMFN", "EXPORT_FROMMFN"},
             {"EXPORT_TOMFN", "EXPORT_TOMFN"},
             {"EXPORT_FMT", "EXP21FMT"},
             {"EXPORT_CODE", "EXP21CODE"},
             {"EXPORT_FST", "EXP21FST"},
             {"EXPORT_FULLTEXT", "EXPFULLTEXT"},
             {"ACTION", "ACTION"},
             {"USERFUNCTION_USERDLLNAME", "USERDLLNAME"},
             {"USERFUNCTION_USERFUNCTIONNAME", "USERFUNCTIONNAME"},
             {"USERFUNCTION_USERDATA", "USERDATA"}}};

// Key (after "MODTAG_") and default tag, in the order of ModTag.
constexpr std::array<std::pair<std::string_view, int>, static_cast<size_t>(ModTag::kCount)> kTags{{
    {"DBNAME", 1000}, {"SEARCH", 1001}, {"SEARCHRESULT", 1002}, {"SELECTEDRESULT", 1003},
    {"LIST", 1004}, {"COUNT_END", 1005}, {"PORTION", 1006}, {"SEXP", 1007}, {"COUNT_BEGIN", 1008},
    {"MARKWORDS", 1009}, {"QUERY", 1010}, {"TRMPREFIX", 1011}, {"PFTNAME", 1012}, {"FREEPAR", 1100}}};

// std::string_view has no operator+, so both parts are copied into a string.
std::string Joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

}  // namespace

NavigatorNames::NavigatorNames() {
  // Defaults only. Each parameter's name is the table's default, and each tag's request parameter
  // is 'MODTAG_' plus its key, such as 'MODTAG_FREEPAR' for tag 1100.
  for (size_t i = 0; i < kParams.size(); ++i) names_[i] = kParams[i].second;
  for (size_t i = 0; i < kTags.size(); ++i) {
    tags_[i] = kTags[i].second;
    tag_names_[i] = Joined("MODTAG_", kTags[i].first);
  }
}

NavigatorNames NavigatorNames::Read(const IniStore& profile) {
  NavigatorNames names;
  // Each name is looked up under 'PARNAME_' plus its key, such as 'PARNAME_COMMAND', falling back
  // to the table's default such as 'C21COM'.
  for (size_t i = 0; i < kParams.size(); ++i)
    names.names_[i] = profile.ReadString(kSection, Joined("PARNAME_", kParams[i].first), kParams[i].second);
  for (size_t i = 0; i < kTags.size(); ++i) {
    // A tag is read under 'MODTAG_' + key. The request parameter that overrides it is read under
    // 'PARNAME_MODTAG_' + key and defaults to 'MODTAG_' + key itself. So DBNAME defaults to tag
    // 1000 and to the parameter 'MODTAG_DBNAME'.
    const std::string key = Joined("MODTAG_", kTags[i].first);
    names.tags_[i] = profile.ReadInteger(kSection, key, kTags[i].second);
    names.tag_names_[i] = profile.ReadString(kSection, "PARNAME_" + key, key);
  }
  // Each numeric setting and the help address fall back to the member initializers (100, 20, 20,
  // 80).
  names.term_portion = profile.ReadInteger(kSection, "TRMPORTION", names.term_portion);
  names.search_portion = profile.ReadInteger(kSection, "SEARCHPORTION", names.search_portion);
  names.free_parameters = profile.ReadInteger(kSection, "NUMBFREEPAR", names.free_parameters);
  names.max_title_length = profile.ReadInteger(kSection, "MAXHISTORYTITLELENGTH", names.max_title_length);
  names.help_url = profile.ReadString(kSection, "HelpURL", names.help_url);
  return names;
}

}  // namespace talum
