#pragma once
// The small pictures the search panels draw themselves: the mark of the brief
// lists, the rubricator's states, see-also mark and fragment search, and the
// tick and kind pictures of the multi-source search's grids.

#include <QIcon>
#include <QPixmap>

#include "search/rubric_tree.h"
#include "search/vocabulary_kinds.h"

namespace talum {

// A marked record of a brief list: a green tick, `size` pixels square.
QPixmap MarkPicture(int size);
// The see-also mark: a bent arrow from one rubric over to another.
QIcon SeeAlsoPicture();
// The state of a rubric in the tree: a box with a plus (closed), with a minus
// (open), or a page (a leaf, which has no sub-rubrics).
QPixmap RubricStatePicture(RubricState state);
// The search by a fragment of words: a magnifying glass.
QIcon FragmentSearchPicture();
// The tick cell of a heading or term: a box, with a tick when `ticked`.
QPixmap TickPicture(bool ticked);
// The kind cell of a heading or term; an empty picture of the same size for KindPicture::kNone.
QPixmap RowKindPicture(KindPicture kind);

}  // namespace talum
