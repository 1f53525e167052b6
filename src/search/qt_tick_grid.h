#pragma once
// The grids of headings and terms of the multi-source search: column 0 the
// tick cell (a box, ticked or not, or nothing for a row that cannot be
// ticked), column 1 the kind, both drawn as pictures, column 2 the text. What a
// screen reader says for the two picture cells is their meaning in words:
// whether the row is ticked, and its kind.

#include <QTableWidget>

#include "search/vocabulary_kinds.h"

namespace talum {

class Workstation;

// The messages a screen reader says for a tick cell.
inline constexpr int kTickedMessage = 1514;
inline constexpr int kNotTickedMessage = 1515;

class TickGrid : public QTableWidget {
 public:
  static constexpr int kTickColumn = 0;
  static constexpr int kKindColumn = 1;
  static constexpr int kTextColumn = 2;

  // Whole rows are selected, nothing is edited, the text column stretches.
  TickGrid(Workstation& workstation, QWidget* parent, const char* name, const QString& accessible_name);

  // Fills row `row`: `tick` -1 gives no tick box, 0 and 1 a clear or ticked one.
  void SetRow(int row, int tick, const RowKindLook& kind, const QString& text);
  void SetTick(int row, int tick);

 private:
  Workstation& workstation_;
};

}  // namespace talum
