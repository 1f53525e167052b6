#pragma once
// Numbers of the navigator's messages in the message file.

namespace talum::msg {

inline constexpr int kSearchSite = 7;             // label of the site selector
inline constexpr int kDeleteHistoryEntry = 32;
inline constexpr int kNavigatorOk = 47;
inline constexpr int kNavigatorView = 89;         // caption in display mode, and the display button
inline constexpr int kRefresh = 104;
inline constexpr int kHistorySort = 326;
inline constexpr int kSaveToFile = 378;           // title of the export's save dialog
inline constexpr int kNavigatorSearch = 961;      // caption in search mode
inline constexpr int kHelp = 974;
inline constexpr int kRecordSaved = 1250;
inline constexpr int kRecordsExported = 1251;
inline constexpr int kNothingSelected = 1252;
inline constexpr int kBack = 1260;
inline constexpr int kForward = 1261;
inline constexpr int kStop = 1262;
inline constexpr int kHome = 1263;
inline constexpr int kHistory = 1264;
inline constexpr int kDeleteAllHistory = 1265;
inline constexpr int kPageMayNotRequest = 1266;   // a page from elsewhere asked for a command
inline constexpr int kExternalFunctionsOff = 1267;
inline constexpr int kFileOutsideWorkFolder = 1268;

}  // namespace talum::msg
