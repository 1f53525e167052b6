#pragma once
// The catalogue messages of the reader services: orders, the reader's orders and
// loans, the worksheet.

namespace talum::msg {

inline constexpr int kOrderNotAllowed = 155;
inline constexpr int kNothingOrdered = 156;
inline constexpr int kOrderAccepted = 157;
inline constexpr int kOrdersAccepted = 158;     // followed directly by the number
inline constexpr int kTooManyIssues = 159;      // followed directly by the largest number of issues
inline constexpr int kOrderInService = 160;     // followed directly by the MFN
inline constexpr int kWithdrawalFailed = 165;   // followed directly by the MFN
inline constexpr int kItemCode = 192;
inline constexpr int kReaderWord = 202;
inline constexpr int kFillingErrors = 296;
inline constexpr int kCorrectAndOrderAgain = 640;
inline constexpr int kOnLoan = 646;
inline constexpr int kIssueYear = 670;
inline constexpr int kIssueVolume = 671;
inline constexpr int kIssueNumber = 672;

}  // namespace talum::msg
