#pragma once
// The two passes every window gets when it is created: the localisation pass,
// which replaces "@N" captions, hints and items with messages of the catalogue,
// and the font pass, which gives every control the configured face.

#include <QString>

#include "station/message_catalogue.h"

class QWidget;

namespace talum {

// Replaces, in `window` and everything it holds, every text property whose value
// is a message reference (MessageCatalogue::Referenced): captions, titles, hints,
// the texts of actions and menus; also the items of combo boxes, list widgets and
// tab bars and each line of plain and rich text edits. The embedded browser and
// what it holds are left alone. Texts that are no reference stay as they are.
// Then every control that neither a label nor a caption of its own names gets
// its hint as its accessible name.
void LocaliseWindow(QWidget* window, const MessageCatalogue& catalogue);

// Gives `window` and every control in it the font face `face`, keeping sizes.
// Controls whose face is a symbol font ("Wingdings") keep theirs.
void ApplyFontFace(QWidget* window, const QString& face);

// The configured face when it is installed (or the font system substitutes it);
// otherwise an installed face that shows Cyrillic.
QString ResolveFontFace(const QString& configured);

}  // namespace talum
