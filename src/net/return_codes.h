#pragma once
// The return codes that travel on the wire, in one place for the client and the
// server: the server answers them in line 0 of a result (as a negative number),
// the client reads them, and two of them the client makes itself. talumd includes
// this header without linking the client library, so it holds constants only.

namespace talum {

// Made by the client itself.
constexpr int kCodeAnswerFailedChecks = -1112;  // the answer failed its checks (or was too large)
constexpr int kCodeAnswerNotOurs = -2222;       // not for this request, or an unreadable number

// Answered by the server to any command.
constexpr int kCodeBadParameter = -1;     // a parameter line is missing or unreadable
constexpr int kCodeUnknownCommand = -2;   // no such command letter
constexpr int kCodeNoDatabase = -3;       // no such database
constexpr int kCodeBadExpression = -4;    // the search expression is malformed
constexpr int kCodeFormatFailed = -5;     // a format failed
constexpr int kCodeStorageFailure = -6;   // storage failed; a write was not done
constexpr int kCodeWorkBudgetSpent = -7;  // the request read, formatted or ran more than
                                          // one request may (postings, records, time)
constexpr int kCodeAnswerTooLarge = -8;   // the answer would pass the answer budget, or
                                          // memory for it ran out; nothing of it is sent
constexpr int kCodeServerBusy = -9;       // the memory for unfinished requests is taken:
                                          // the request was not read; try again later

// Records: C finds the record missing, deleted, or locked by another client; D
// finds it missing or locked by another client.
constexpr int kCodeRecordUnavailable = -605;
// D: the record's version differs from the stored one; nothing is written.
constexpr int kCodeVersionConflict = -608;

// Log-in and permissions (every command; A reads them for its dialog).
constexpr int kCodeUserUnknown = -3333;   // unknown user or wrong password
constexpr int kCodeAccessDenied = -3336;  // blocked user, workstation code not allowed,
                                          // or a database this workstation may not write
constexpr int kCodeClientLimit = -3338;   // the server's limit of registered clients is reached

}  // namespace talum
