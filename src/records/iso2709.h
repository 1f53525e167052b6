#pragma once
// The bytes and sizes of the ISO 2709 exchange format, shared by the export's
// writer and the server's import: a 24-byte leader, a directory of 12-byte
// entries (tag, length, start), the directory delimiter, the data part with a
// delimiter after each field, and the record delimiter.

#include <cstddef>
#include <string_view>

namespace talum {

constexpr char kIsoFieldDelimiter = '\x1E';
constexpr char kIsoRecordDelimiter = '\x1D';
constexpr char kIsoSubfieldDelimiter = '\x1F';  // "^" of a MARC record

constexpr std::string_view kIsoLeaderTemplate = "00000000002200000000450 ";
constexpr size_t kIsoLeaderLength = 24;
constexpr size_t kIsoDirectoryEntryLength = 12;
constexpr size_t kIsoMaxFieldText = 9998;      // the writer cuts longer texts to this
constexpr size_t kIsoMaxRecordLength = 99999;  // the writer leaves out fields that would pass it
// A tag of four or more digits travels in this field as "tag: text".
constexpr int kIsoLongTag = 998;

}  // namespace talum
