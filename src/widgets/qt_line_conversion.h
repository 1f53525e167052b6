#pragma once
// F6 and F7 in a line: the selected text, or the whole line when nothing is
// selected, read as typed in the other keyboard layout (F6) or with its
// letter case inverted (F7); the caret stays where it was.

class QLineEdit;

namespace talum {

void ConvertLineText(QLineEdit* line, bool switch_layout);

}  // namespace talum
