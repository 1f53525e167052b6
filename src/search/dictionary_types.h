#pragma once
// How a search kind's dictionary is shown (the kind's ItemDictionType).

namespace talum {

inline constexpr int kPlainDictionary = 0;
inline constexpr int kExplainedDictionary = 1;   // each term with its explanation from the kind's menu
inline constexpr int kRubricatorDictionary = 2;  // the rubricator's codes, shown by its own panel

}  // namespace talum
