#pragma once
// The worksheet form's helpers from the parts of the workstation the reader
// services do not include: the character picker, the key field's F6 and F7
// conversions, and the main window's dictionary view for the picker's
// dictionary page.

#include "reader/qt_worksheet_helpers.h"
#include "station/workstation.h"

namespace talum {

class TUnicodeForm;

// `unicode` may be null: F5 then does nothing.
WorksheetHelpers WorkstationWorksheetHelpers(Workstation& workstation, TUnicodeForm* unicode);

}  // namespace talum
