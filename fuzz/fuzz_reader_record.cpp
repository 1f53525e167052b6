// Drives what the reader registration reads from the server with arbitrary
// bytes, as a damaged or hostile server would send them: the reader record
// (loans and due dates), the place menu and the copy information of an order
// with its places; and checks what they promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "reader/order_places.h"
#include "reader/reader_check.h"
#include "records/record.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The reader record as the search answers it, one line.
  talum::AnswerList record;
  talum::StoredLineToRec(bytes, record);
  talum::ReaderSettings settings;
  settings.loan_tag = 40;
  const talum::Loans loans = talum::CountLoans(record, settings, 20240115);
  Check(loans.overdue >= 0 && loans.overdue + static_cast<int>(loans.bad_dates.size()) <= loans.on_loan);
  Check(loans.on_loan <= talum::RecTagCount(record, 40));

  // The same bytes as the place menu, and as the copy information of an order.
  const talum::AnswerList lines = talum::SplitLines(bytes);
  const std::vector<std::string> menu = talum::PlaceEntries(lines);
  Check(menu.size() <= lines.size() / 2);
  std::vector<std::string> information;
  for (const talum::TaggedLine& line : lines) information.push_back(line.text);
  const size_t before = information.size();
  std::vector<std::string> places = {"АБ - Абонемент"};
  talum::TakePlacesFromInformation(information, places, menu);
  Check(information.size() <= before);
  for (const std::string& line : information) Check(line != "*****");
  for (size_t i = 0; i < places.size(); ++i)
    for (size_t j = i + 1; j < places.size() && information.size() < before; ++j) Check(places[i] != places[j]);
  return 0;
}
