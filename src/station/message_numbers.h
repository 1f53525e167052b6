#pragma once
// The catalogue messages the start-up, the connection dialog, the main window
// shell, the database opening and the reader check show from code. Captions
// written into windows as "@N" are replaced by the localisation pass and are not
// listed.

#include "net/session.h"

namespace talum::msg {

inline constexpr int kElectronicCatalogue = 3;   // first part of the main window's caption
inline constexpr int kNoSorting = 43;            // first item of the sort selector
inline constexpr int kFound = 49;                // the hit count in the status bar
inline constexpr int kMarked = 66;               // the number of marks in the status bar
inline constexpr int kAttention = 138;           // caption of notices and log-in errors
inline constexpr int kDatabaseListMissing = 139;
inline constexpr int kErrorCaption = 140;
inline constexpr int kNoDatabases = 141;
inline constexpr int kTryAgain = 143;
inline constexpr int kMarkLimit = 150;           // MaxMarked records are marked already
inline constexpr int kTooManyBooks = 168;        // the reader holds MaxBooks documents
inline constexpr int kOverdueBooks = 169;        // ... or MaxDolgBooks overdue ones
inline constexpr int kLogInRefused = 170;
inline constexpr int kOrdersRefused = 171;
inline constexpr int kReaderNotFound = 172;
inline constexpr int kWrongIdentifier = 173;
inline constexpr int kFullRecord = 71;          // the full record page of the display
inline constexpr int kBriefText = 195;         // the brief list's text column
inline constexpr int kRecordCount = 219;
inline constexpr int kProgramName = 241;
inline constexpr int kDatabaseShort = 243;
inline constexpr int kFormatPerRecord = 305;
inline constexpr int kCurrentRecord = 544;
inline constexpr int kRelations = 760;           // the relations tab
inline constexpr int kReaderBlocked = 940;
inline constexpr int kUserUnknown = 944;
inline constexpr int kResultMoves = 950;         // moves through the result ...
inline constexpr int kFirstMove = 951;           // ... first, previous (952), next (953), last (954)
inline constexpr int kMarkedMoves = 955;         // moves through the marked records
inline constexpr int kConnectCaption = 987;
inline constexpr int kCopyReference = 1459;      // "Копировать ссылку" in the display's and brief list's menus
inline constexpr int kNoReference = 1460;        // the server gave no reference, with its code
inline constexpr int kAccessDenied = 1013;
inline constexpr int kClientLimit = 1237;
inline constexpr int kRegistrationFailed = 1238;
inline constexpr int kHelpMissing = 1509;        // no help page; the path follows
inline constexpr int kMoreToolButtons = 1510;    // a tool bar's button for what it has no room for

// Every number above, for the check that the message file has them all.
inline constexpr int kAll[] = {
    kFullRecord,          kElectronicCatalogue, kNoSorting,    kFound,          kMarked,       kAttention,
    kDatabaseListMissing, kErrorCaption, kNoDatabases,    kTryAgain,     kMarkLimit,
    kBriefText,           kRecordCount,         kProgramName,  kDatabaseShort,  kFormatPerRecord, kCurrentRecord,
    kRelations,           kResultMoves,  kFirstMove,      kFirstMove + 1, kFirstMove + 2,
    kFirstMove + 3,       kMarkedMoves,  kUserUnknown,    kConnectCaption, kAccessDenied,
    kClientLimit,         kRegistrationFailed, kTooManyBooks, kOverdueBooks, kLogInRefused,
    kOrdersRefused,       kReaderNotFound, kWrongIdentifier, kReaderBlocked, kHelpMissing, kMoreToolButtons,
};

// The error box of a failed log-in; 0 when there is none.
constexpr int LoginProblemMessage(LoginProblem problem) {
  switch (problem) {
    case LoginProblem::kNone: return 0;
    case LoginProblem::kUserUnknown: return kUserUnknown;
    case LoginProblem::kAccessDenied: return kAccessDenied;
    case LoginProblem::kClientLimit: return kClientLimit;
    case LoginProblem::kRegistrationFailed: return kRegistrationFailed;
  }
  return kRegistrationFailed;
}

}  // namespace talum::msg
