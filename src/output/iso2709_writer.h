#pragma once
// Records in the ISO 2709 exchange format: a 24-byte leader, a directory of
// 12-byte entries (tag, length, start), the directory delimiter, the data part
// with a delimiter after each field, and the record delimiter. Records follow one
// another with nothing between them.

#include <cstddef>
#include <string>
#include <string_view>

#include "records/answer_list.h"
#include "records/iso2709.h"

namespace talum {

struct IsoWriteOptions {
  char field_delimiter = kIsoFieldDelimiter;
  char record_delimiter = kIsoRecordDelimiter;
  // A cut field ends on a whole UTF-8 character (its length is then below 9999).
  bool utf8 = true;
};

// What the limits of the format took away from a record.
struct IsoCuts {
  int fields_cut = 0;         // texts cut to kIsoMaxFieldText bytes
  int fields_left_out = 0;    // fields past kIsoMaxRecordLength
  bool Any() const { return fields_cut > 0 || fields_left_out > 0; }
};

// Appends the fields of the record (lines 3 on) to `out` as one ISO 2709 record.
// A tag of four or more digits (or below 0) is written as 998, its text preceded
// by the tag and ": ". `leader_data` (MARC export, from field 999) replaces leader
// positions 6-10 (1-based) by its first five characters and 18-20 by its sixth
// to eighth, as far as it reaches. Returns what was cut.
IsoCuts AppendIso2709Record(const AnswerList& record, std::string_view leader_data,
                            const IsoWriteOptions& options, std::string& out);

}  // namespace talum
