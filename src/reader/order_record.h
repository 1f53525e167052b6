#pragma once
// The order record and the texts it is made of: the time of the order, the code
// of the chosen place, the identity term that finds an existing order, and the
// extended codes and descriptions of the issues of a periodical order.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "reader/order_settings.h"
#include "records/answer_list.h"

namespace talum {

// What an order record holds; empty values add no field (the time always does).
struct OrderContent {
  std::string brief;                    // brief description of the item
  std::string code;                     // item code (an issue's extended code)
  std::vector<std::string> additional;  // one field each
  std::string notes;
  std::string place;                    // a place entry "code - text"
  std::string time;                     // OrderTime
  std::string reader;
  std::string reader_brief;
  std::string database;                 // the catalogue database
  std::string image;                    // the catalogue image value
  std::string retro_field;              // the retro-fund description field
};

// A new record (MFN 0) with the fields in the order staff read them, cleaned
// for writing (empty fields dropped, control bytes replaced).
AnswerList BuildOrderRecord(const OrderSettings& settings, const OrderContent& content);

// "mm-dd-yyyy  hh:nn:ss" (two blanks).
std::string OrderTime(const std::tm& time);
// The place's code: the entry up to its first " - ".
std::string PlaceCode(std::string_view place);
// The dictionary term of a reader's order of an item: prefix, reader, "/", code.
std::string OrderIdentity(std::string_view prefix, std::string_view reader, std::string_view code);

// One issue of a periodical order.
struct PeriodicalIssue {
  std::string code;         // code "/" year "/" volume "/" issue (each when present)
  std::string description;  // "<670>: year <671>: volume <672>: issue" (each when present)
};
// The words of an issue description: messages 670, 671 and 672.
struct IssueWords {
  std::string year;
  std::string volume;
  std::string issue;
};
// The issues of an issue request made by ComposeIssueRequest: parts split
// at "%", each with its year (^Q), volume (^F) and issue list (^H, split at
// commas; an empty list is one issue without a number).
std::vector<PeriodicalIssue> PeriodicalIssues(std::string_view code, std::string_view issue_request,
                                              const IssueWords& words);

// The parts of additional data, one order field each (split at "%").
std::vector<std::string> AdditionalParts(std::string_view additional);

}  // namespace talum
