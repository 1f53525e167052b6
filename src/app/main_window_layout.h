#pragma once
// The main window's menu and its default tool-bar layout, as data: the window
// builds its widgets from these tables, the shortcuts read the menu's leaf
// items from them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reader/order_command.h"

namespace talum {

// One item of the main menu; `level` 1 is a top-level menu, 2 its item, 3 an
// item of a level-2 submenu. Captions are message references or fixed texts;
// an empty caption is a separator.
struct MenuItemSpec {
  std::string_view name;
  std::string_view caption;
  int level;
};

// The menu this part of the program offers; the search, display and reader
// parts add their items to the same menus.
inline constexpr MenuItemSpec kMainMenu[] = {
    {"DatabaseMainMenuItem", "@389", 1},
    {"DBOpenMainMenuItem", "@393", 2},
    {"DBRegistrMainMenuItem", "@56", 2},
    {"ExportMainMenuItem", "@375", 2},
    {"PrintMainMenuItem", "@68", 2},
    {"", "", 2},
    {"ExitMainMenuItem", "@90", 2},
    {"SearchMainMenuItem", "@961", 1},
    {"SearchKindMainMenuItem", "@991", 2},
    {"SearchDebilMainMenuItem", "@905", 2},
    {"SearchComplMainMenuItem", "@95", 2},
    {"SearchSeqMainMenuItem", "@106", 2},
    {"SearchIntMainMenuItem", "@828", 2},
    {"QueryHistoryMainMenuItem", "@50", 2},
    {"SavedQueriesMainMenuItem", "@893", 2},
    {"SimilarDocumentsMainMenuItem", "@82", 2},
    {"DisplayMainMenuItem", "@89", 1},
    {"DisplayFullRecordMainMenuItem", "@71", 2},
    {"RelationsMainMenuItem", "@760", 2},
    {"RelationKindMainMenuItem", "@1025", 2},
    {"RelationFullMainMenuItem", "@1026", 2},
    {"RelationAddMainMenuItem", "Добавить в результаты поиска", 2},
    {"FullTextMainMenuItem", "@966", 2},
    {"OrderMainMenuItem", "@80", 2},
    {"", "", 2},
    {"DisplayMoveMainMenuItem", "@950", 2},
    {"DisplayMoveFirstMainMenuItem", "@951", 3},
    {"DisplayMovePriorMainMenuItem", "@952", 3},
    {"DisplayMoveNextMainMenuItem", "@953", 3},
    {"DisplayMoveLastMainMenuItem", "@954", 3},
    {"DisplayMarkMoveMainMenuItem", "@955", 2},
    {"DisplayMarkFirstMainMenuItem", "@951", 3},
    {"DisplayMarkPriorMainMenuItem", "@952", 3},
    {"DisplayMarkNextMainMenuItem", "@953", 3},
    {"DisplayMarkLastMainMenuItem", "@954", 3},
    {"DisplayUnmarkAllMainMenuItem", "@957", 2},
    {"DisplaySortMainMenuItem", "@326", 2},
    {"ServiceMainMenuItem", "@391", 1},
    {"ToolBarsMainMenuItem", "@970", 2},
    {"UnicodeMainMenuItem", "@866", 2},
    {"RetroOrderMainMenuItem", kRetroOrderCommand, 2},
    {"RecommendedMainMenuItem", "Рекомендованная литература", 2},
    {"HelpMainMenuItem", "@1512", 1},
    {"HelpContentsMainMenuItem", "@972", 2},
    {"HelpOnControlMainMenuItem", "@974", 2},
    {"", "", 2},
    {"AboutMainMenuItem", "@1270", 2},
};

// The names of the items a shortcut can click, in menu order: level-2 items
// without sub-items and level-3 items. Separators and top-level menus are not.
std::vector<std::string> LeafMenuItems(std::span<const MenuItemSpec> menu);

enum class ToolBarId { kMenu, kDatabase, kSearch, kDisplay, kService, kLists };

struct ToolBarPlace {
  ToolBarId bar;
  int left;
  int top;
};

// The default layout: where each bar sits in the control bar.
inline constexpr ToolBarPlace kDefaultToolBarPlaces[] = {
    {ToolBarId::kMenu, 11, 2},     {ToolBarId::kDatabase, 364, 2}, {ToolBarId::kSearch, 11, 29},
    {ToolBarId::kDisplay, 222, 29}, {ToolBarId::kService, 379, 29}, {ToolBarId::kLists, 11, 56},
};

// The bars row by row, top to bottom, each row left to right.
std::vector<std::vector<ToolBarId>> ToolBarRows(std::span<const ToolBarPlace> places);

// The bars the control bar's pop-up menu toggles, with their captions.
struct ToolBarToggle {
  ToolBarId bar;
  int message;
};
inline constexpr ToolBarToggle kToolBarToggles[] = {
    {ToolBarId::kDatabase, 977}, {ToolBarId::kSearch, 961}, {ToolBarId::kDisplay, 89},
    {ToolBarId::kService, 391},  {ToolBarId::kLists, 995},
};

// Sizes of the default layout, in pixels.
struct DefaultLayoutSizes {
  static constexpr int kWindowWidth = 640;
  static constexpr int kWindowHeight = 480;
  static constexpr int kUpperPanelHeight = 220;
  static constexpr int kQueryAreaWidth = 405;
  static constexpr int kDisplayAreaWidth = 300;
  static constexpr int kDictionarySelectorWidth = 209;
  static constexpr int kQuerySelectorWidth = 195;
};

}  // namespace talum
