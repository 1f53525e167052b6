// Key 3: today (8 December 2026, 14:05:09 by the fixture's clock), month names,
// date arithmetic and Julian dates.

#include "zududa_fixture.h"

namespace talum {
namespace {

TEST_F(ZududaTest, TodayAndItsParts) {
  Check({
      {"&uf('3')", "20261208"},
      {"&uf('30')", "2026"},
      {"&uf('31')", "12"},
      {"&uf('32')", "08"},
      {"&uf('33')", "26"},
      {"&uf('34')", "12"},
      {"&uf('35')", "8"},
      {"&uf('39')", "14:05:09"},
      {"&uf('3A')", ""},
      {"&uf('3b20261208x1')", ""},  // sub-keys are case-sensitive
      {"&uf('3Z')", ""},
  });
}

TEST_F(ZududaTest, MonthNames) {
  Check({
      {"&uf('3601')", "январь"},
      {"&uf('363')", "март"},
      {"&uf('3705')", "мая"},
      {"&uf('3712')", "декабря"},
      {"&uf('3809')", "september"},
      {"&uf('36')", "unknown month"},
      {"&uf('3613')", "unknown month"},
      {"&uf('3700')", "unknown month"},
      {"&uf('38x')", "unknown month"},
  });
}

TEST_F(ZududaTest, DateArithmetic) {
  Check({
      {"&uf('3B20261208x-8')", "20261130"},
      {"&uf('3B20261208 30')", "20270107"},
      {"&uf('3B20240228/1')", "20240229"},  // a leap year
      {"&uf('3B21000228/1')", "21000301"},  // a century year that is not
      {"&uf('3B20261208x0')", "20261208"},
      {"&uf('3B2026xx08x1')", "20260109"},  // a part that is no number counts as 1
      {"&uf('3C20261208-20261130')", "8"},
      {"&uf('3C20261130-20261208')", "-8"},
      {"&uf('3C20250101 20240101')", "366"},
      {"&uf('3C00010101 99991231')", "-3652058"},
  });
}

TEST_F(ZududaTest, JulianToGregorian) {
  Check({
      {"&uf('3J19171025')", "19171107"},
      {"&uf('3J15821005')", "15821015"},  // the first Gregorian day
      {"&uf('3J17000228')", "17000310"},  // still 10 days up to February 1700
      {"&uf('3J17000229')", "17000311"},  // a day the Gregorian 1700 lacks: 28 February + 1
      {"&uf('3J17000301')", "17000312"},  // 11 days from March 1700
      {"&uf('3J19000228')", "19000312"},
      {"&uf('3J19000301')", "19000314"},  // 13 days from March 1900
      {"&uf('3J21000301')", "21000315"},  // 14 days from March 2100
      {"&uf('3J10000101')", "10000111"},  // earlier dates keep 10 days
  });
}

}  // namespace
}  // namespace talum
