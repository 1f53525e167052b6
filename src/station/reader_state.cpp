/*
 * Formats a local time as the twelve-digit log-in stamp.
 */
#include "station/reader_state.h"

#include <cstdio>

namespace talum {

std::string LogInStamp(const std::tm& time) {
  char text[32];
  // tm_year counts from 1900 and only the last two digits of the year are kept; tm_mon counts from
  // 0.
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d", (time.tm_year + 1900) % 100, time.tm_mon + 1,
                time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

}  // namespace talum
