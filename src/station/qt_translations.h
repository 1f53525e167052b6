#pragma once
// Qt's own texts (the standard buttons, the file dialogs, the context menus of
// the text fields) in Russian, as the rest of the program is.

namespace talum {

// Installs Qt's Russian translations (qtbase_ru from Qt's translation folder)
// into the application. Returns false, changing nothing, when they are not
// installed (Debian: qt6-translations-l10n); Qt's texts then stay in English.
bool InstallQtTranslations();

}  // namespace talum
