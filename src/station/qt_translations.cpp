/*
 * Installs Qt's Russian base translations, loaded from Qt's translation folder, into the
 * application.
 */
#include "station/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace talum {

bool InstallQtTranslations() {
  // On a failed load the unique_ptr deletes the translator; once released, its application parent
  // owns it.
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  return QCoreApplication::installTranslator(translator.release());
}

}  // namespace talum
