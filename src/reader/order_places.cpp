/*
 * Builds the places offered with an order, either from the place menu or from the lines the copy
 * information appends after a "*****" marker.
 */
#include "reader/order_places.h"

#include <algorithm>

#include "station/database_menus.h"

namespace talum {

std::vector<std::string> PlaceEntries(const AnswerList& ansi_menu) {
  std::vector<std::string> places;
  for (const MenuPair& pair : ReadMenuPairs(ansi_menu)) places.push_back(pair.code + " - " + pair.text);
  return places;
}

void TakePlacesFromInformation(std::vector<std::string>& information, std::vector<std::string>& places,
                               const std::vector<std::string>& menu_places) {
  const auto marker = std::find(information.begin(), information.end(), "*****");
  if (marker == information.end()) {
    places = menu_places;
    return;
  }
  for (auto line = marker + 1; line != information.end(); ++line)
    if (std::find(places.begin(), places.end(), *line) == places.end()) places.insert(places.begin(), *line);
  information.erase(marker, information.end());
}

}  // namespace talum
