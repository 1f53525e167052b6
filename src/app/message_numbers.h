#pragma once
// The catalogue messages the start-up, the connection dialog, the main window
// shell and the database opening show. Windows also name messages as "@N"
// captions, which the localisation pass replaces.

namespace talum::msg {

inline constexpr int kElectronicCatalogue = 3;   // first part of the main window's caption
inline constexpr int kFullRecord = 71;           // display tab
inline constexpr int kNoSorting = 43;            // first item of the sort selector
inline constexpr int kDisplayBar = 89;
inline constexpr int kCancel = 92;
inline constexpr int kAttention = 138;           // caption of notices and log-in errors
inline constexpr int kDatabaseListMissing = 139;
inline constexpr int kErrorCaption = 140;
inline constexpr int kNoDatabases = 141;
inline constexpr int kTryAgain = 143;
inline constexpr int kHitsColumn = 175;
inline constexpr int kTermColumn = 176;
inline constexpr int kExplanationColumn = 177;
inline constexpr int kQueryTerms = 180;
inline constexpr int kRecordCount = 219;
inline constexpr int kProgramName = 241;
inline constexpr int kDatabaseShort = 243;
inline constexpr int kFormatPerRecord = 305;
inline constexpr int kDatabaseMenu = 389;
inline constexpr int kServiceBar = 391;
inline constexpr int kOpenDatabase = 393;
inline constexpr int kDefaultLayout = 641;
inline constexpr int kRelations = 760;
inline constexpr int kUserUnknown = 944;
inline constexpr int kSearchBar = 961;
inline constexpr int kToolBars = 970;
inline constexpr int kHelpContents = 972;
inline constexpr int kHelpOnControl = 974;
inline constexpr int kDatabaseBar = 977;
inline constexpr int kDatabaseSelectorHint = 981;
inline constexpr int kUserName = 985;
inline constexpr int kPassword = 986;
inline constexpr int kConnectCaption = 987;
inline constexpr int kListsBar = 995;
inline constexpr int kAccessDenied = 1013;
inline constexpr int kClientLimit = 1237;
inline constexpr int kRegistrationFailed = 1238;
inline constexpr int kAbout = 1270;

// Every number above, for the check that the message file has them all.
inline constexpr int kAll[] = {
    kElectronicCatalogue, kFullRecord, kNoSorting, kDisplayBar, kCancel, kAttention,
    kDatabaseListMissing, kErrorCaption, kNoDatabases, kTryAgain, kHitsColumn, kTermColumn,
    kExplanationColumn, kQueryTerms, kRecordCount, kProgramName, kDatabaseShort,
    kFormatPerRecord, kDatabaseMenu, kServiceBar, kOpenDatabase, kDefaultLayout, kRelations,
    kUserUnknown, kSearchBar, kToolBars, kHelpContents, kHelpOnControl, kDatabaseBar,
    kDatabaseSelectorHint, kUserName, kPassword, kConnectCaption, kListsBar, kAccessDenied,
    kClientLimit, kRegistrationFailed, kAbout,
};

}  // namespace talum::msg
