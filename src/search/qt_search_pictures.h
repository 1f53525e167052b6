#pragma once
// The small pictures the search panels draw themselves: the mark of the brief
// lists, the see-also mark of the rubricator, and the tick and kind pictures
// of the multi-source search's grids.

#include <QIcon>
#include <QPixmap>

#include "search/vocabulary_kinds.h"

namespace talum {

// A marked record of a brief list: a green tick, `size` pixels square.
QPixmap MarkPicture(int size);
// The see-also mark: a bent arrow from one rubric over to another.
QIcon SeeAlsoPicture();
// The tick cell of a heading or term: a box, with a tick when `ticked`.
QPixmap TickPicture(bool ticked);
// The kind cell of a heading or term; a null picture for KindPicture::kNone.
QPixmap RowKindPicture(KindPicture kind);

}  // namespace talum
