// Key 3: today's date and its parts, month names, the time, date arithmetic and
// the conversion of Julian dates.

#include <cstdio>

#include "format/format_errors.h"
#include "format/zududa_keys.h"
#include "records/numbers.h"

namespace talum {
namespace {

constexpr const char* kNominative[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                       "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
constexpr const char* kGenitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                     "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr const char* kEnglish[] = {"january", "february", "march",     "april",   "may",      "june",
                                    "july",    "august",   "september", "october", "november", "december"};

struct Date {
  int64_t year = 1;
  int64_t month = 1;
  int64_t day = 1;
};

bool IsGregorianLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t DaysInMonth(int64_t year, int64_t month, bool julian) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && (julian ? year % 4 == 0 : IsGregorianLeap(year))) return 29;
  return kDays[month - 1];
}

// The dates the calendar functions accept: years 1 to 9999.
bool IsValid(const Date& d, bool julian = false) {
  return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= DaysInMonth(d.year, d.month, julian);
}

// Days since 1970-01-01 of a Gregorian date, and back.
int64_t DayNumber(const Date& d) {
  const int64_t y = d.year - (d.month <= 2);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Date FromDayNumber(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  Date d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = yoe + era * 400 + (d.month <= 2);
  return d;
}

// A part of "YYYYMMDD"; parts that are not numbers count as 1.
int64_t DatePart(std::string_view text, size_t from, size_t length) {
  if (from >= text.size()) return 1;
  return StrToIntDef(text.substr(from, length), 1);
}

Date ReadDate(std::string_view text) {
  return {DatePart(text, 0, 4), DatePart(text, 4, 2), DatePart(text, 6, 2)};
}

std::string WriteDate(const Date& d) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04lld%02lld%02lld", static_cast<long long>(d.year),
                static_cast<long long>(d.month), static_cast<long long>(d.day));
  return buffer;
}

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// "B YYYYMMDD c N": the date N days later.
int ShiftDate(KeyCall& k, std::string_view arg) {
  const Date date = ReadDate(arg.substr(0, 8));
  const std::optional<int32_t> days = ParseInt(arg.size() > 9 ? arg.substr(9) : std::string_view());
  if (!days) return kErrorBadNumber;
  if (!IsValid(date)) return kErrorBadDate;
  const Date shifted = FromDayNumber(DayNumber(date) + *days);
  if (!IsValid(shifted)) return kErrorBadDate;
  k.result += WriteDate(shifted);
  return 0;
}

// "C YYYYMMDD c YYYYMMDD": the days from the second date to the first.
int DaysBetween(KeyCall& k, std::string_view arg) {
  const Date first = ReadDate(arg.substr(0, 8));
  const Date second = ReadDate(arg.size() > 9 ? arg.substr(9, 8) : std::string_view());
  if (!IsValid(first) || !IsValid(second)) return kErrorBadDate;
  k.result += std::to_string(DayNumber(first) - DayNumber(second));
  return 0;
}

// "J YYYYMMDD": a Julian date in the Gregorian calendar. The difference is 10
// days up to the end of February 1700 and grows by one at every century year the
// Gregorian calendar does not make a leap year. A Julian 29 February that the
// Gregorian year lacks counts as the day after 28 February.
int JulianToGregorian(KeyCall& k, std::string_view arg) {
  const Date julian = ReadDate(arg.substr(0, 8));
  if (!IsValid(julian, true)) return kErrorBadDate;
  const int64_t y = julian.month <= 2 ? julian.year - 1 : julian.year;
  const int64_t difference = y < 1700 ? 10 : y / 100 - y / 400 - 2;
  int64_t day = 0;
  if (julian.month == 2 && julian.day == 29 && !IsGregorianLeap(julian.year)) {
    day = DayNumber({julian.year, 2, 28}) + 1;
  } else {
    day = DayNumber(julian);
  }
  const Date gregorian = FromDayNumber(day + difference);
  if (!IsValid(gregorian)) return kErrorBadDate;
  k.result += WriteDate(gregorian);
  return 0;
}

void MonthName(KeyCall& k, const char* const names[], std::string_view number) {
  const std::optional<int32_t> month = ParseInt(number);
  k.result += month && *month >= 1 && *month <= 12 ? names[*month - 1] : "unknown month";
}

}  // namespace

int DatesAndTimes(KeyCall& k) {
  const std::tm now = LocalTime(k.state.settings);
  const int year = now.tm_year + 1900;
  const int month = now.tm_mon + 1;
  if (k.arg.empty()) {
    k.result += WriteDate({year, month, now.tm_mday});
    return 0;
  }
  const std::string_view rest = k.arg.substr(1);
  switch (k.arg.front()) {
    case '0': k.result += std::to_string(year); break;
    case '1': k.result += TwoDigits(month); break;
    case '2': k.result += TwoDigits(now.tm_mday); break;
    case '3': k.result += TwoDigits(year % 100); break;
    case '4': k.result += std::to_string(month); break;
    case '5': k.result += std::to_string(now.tm_mday); break;
    case '6': MonthName(k, kNominative, rest); break;
    case '7': MonthName(k, kGenitive, rest); break;
    case '8': MonthName(k, kEnglish, rest); break;
    case '9': k.result += TwoDigits(now.tm_hour) + ":" + TwoDigits(now.tm_min) + ":" + TwoDigits(now.tm_sec); break;
    case 'B': return ShiftDate(k, rest);
    case 'C': return DaysBetween(k, rest);
    case 'J': return JulianToGregorian(k, rest);
    default: break;
  }
  return 0;
}

}  // namespace talum
