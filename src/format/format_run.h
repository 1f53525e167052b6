#pragma once
// What one format run works on and what external functions may look at or ask
// for while it runs.

#include <string_view>

#include "format/format_output.h"
#include "records/answer_list.h"

namespace talum {

struct FormatRun {
  AnswerList* record = nullptr;  // external functions may change it
  std::string_view database;
  FormatOutput output;
  bool nested = false;  // started from inside another run: markup is not converted

  // Clean-ups asked for during the run, carried out on the text after the first
  // "&&&&&" once the run has succeeded.
  bool strip_rtf = false;
  bool tidy_punctuation = false;
  bool remove_markup = false;

  void Start(AnswerList& rec, std::string_view db, bool is_nested) {
    record = &rec;
    database = db;
    nested = is_nested;
    output.Clear();
    strip_rtf = tidy_punctuation = remove_markup = false;
  }
};

}  // namespace talum
