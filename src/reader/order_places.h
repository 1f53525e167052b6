#pragma once
// The places where an order can be served, offered by the registration window
// when the reader confirms an order: the place menu of the reader database,
// or the places the copy information of the ordered record names.

#include <string>
#include <vector>

#include "records/answer_list.h"

namespace talum {

// The place menu (MRGMNU, pairs of lines code and text in the single-byte code
// page, up to a code beginning with "*"): one "code - text" per pair, UTF-8.
std::vector<std::string> PlaceEntries(const AnswerList& ansi_menu);

// The confirmation's information lines and the places offered. When a line is
// "*****", it and every line after it leave the information, and those after it
// are added at the top of `places` (a place already listed is not added again).
// Without that line, `places` becomes the menu's entries.
void TakePlacesFromInformation(std::vector<std::string>& information, std::vector<std::string>& places,
                               const std::vector<std::string>& menu_places);

}  // namespace talum
