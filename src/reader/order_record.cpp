/*
 * Turns an order's contents into an order record and derives the texts it is built from.
 * BuildOrderRecord adds one field per non-empty value at the tags taken from OrderSettings, then
 * sanitizes the record with the profile's replacement character. The helpers produce the time, the
 * place code, the identity term and the per-issue codes and descriptions that callers put into
 * OrderContent.
 */
#include "reader/order_record.h"

#include <cstdio>

#include "records/record.h"

namespace talum {
namespace {

// Every piece is kept, empty ones included: "a%%b" gives "a", "", "b", and an empty text gives one
// empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

void Add(AnswerList& record, int tag, std::string_view value) {
  if (!value.empty()) RecInsertField(record, tag, 0, value);
}

}  // namespace

AnswerList BuildOrderRecord(const OrderSettings& settings, const OrderContent& content) {
  AnswerList record;
  RecNew(record);
  Add(record, settings.brief_tag, content.brief);
  Add(record, settings.code_tag, content.code);
  for (const std::string& part : content.additional) Add(record, settings.additional_tag, part);
  Add(record, settings.note_tag, content.notes);
  Add(record, settings.place_tag, PlaceCode(content.place));
  // The time field is inserted even when its value is empty, unlike every field that goes through
  // Add.
  RecInsertField(record, settings.time_tag, 0, content.time);
  Add(record, settings.reader_tag, content.reader);
  Add(record, settings.reader_brief_tag, content.reader_brief);
  Add(record, settings.database_tag, content.database);
  // The image is stored as a subfield: with image code 'B' and image "x.jpg" the field value is
  // "^Bx.jpg".
  if (!content.image.empty()) Add(record, settings.image_tag, std::string("^") + settings.image_code + content.image);
  Add(record, settings.retro_tag, content.retro_field);
  RecSanitize(record, settings.replacement);
  return record;
}

std::string OrderTime(const std::tm& time) {
  char text[64];
  // tm_mon counts from 0 and tm_year from 1900, so both are shifted before printing; a month field
  // of 0 prints as "01".
  std::snprintf(text, sizeof text, "%02d-%02d-%04d  %02d:%02d:%02d", time.tm_mon + 1, time.tm_mday,
                time.tm_year + 1900, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

std::string PlaceCode(std::string_view place) {
  // Without " - " the whole entry is the code: "12 - Hall" gives "12", and "12" alone also gives
  // "12".
  return std::string(place.substr(0, place.find(" - ")));
}

std::string OrderIdentity(std::string_view prefix, std::string_view reader, std::string_view code) {
  return std::string(prefix) + std::string(reader) + "/" + std::string(code);
}

std::vector<PeriodicalIssue> PeriodicalIssues(std::string_view code, std::string_view issue_request,
                                              const IssueWords& words) {
  std::vector<PeriodicalIssue> issues;
  for (const std::string& part : Split(issue_request, '%')) {
    const std::string year = SubfieldValue(part, 'Q');
    const std::string volume = SubfieldValue(part, 'F');
    // Each number in the ^H list gives its own issue sharing the part's year and volume, so the
    // list "1,2" gives two issues whose codes end "/1" and "/2".
    for (const std::string& number : Split(SubfieldValue(part, 'H'), ',')) {
      PeriodicalIssue issue{std::string(code), {}};
      std::vector<std::string> described;
      if (!year.empty()) {
        issue.code += "/" + year;
        described.push_back(words.year + ": " + year);
      }
      if (!volume.empty()) {
        issue.code += "/" + volume;
        described.push_back(words.volume + ": " + volume);
      }
      if (!number.empty()) {
        issue.code += "/" + number;
        described.push_back(words.issue + ": " + number);
      }
      for (const std::string& piece : described)
        issue.description += (issue.description.empty() ? "" : " ") + piece;
      issues.push_back(std::move(issue));
    }
  }
  return issues;
}

std::vector<std::string> AdditionalParts(std::string_view additional) {
  // An empty text gives no parts, whereas Split would return one empty part.
  if (additional.empty()) return {};
  return Split(additional, '%');
}

}  // namespace talum
