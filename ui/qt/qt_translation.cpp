/*
 * Loads and installs the translator inside a static initializer, so the work and any error line
 * happen once and later calls return the stored result.
 */
#include "ui/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

namespace tallyfix {

bool InstallQtTranslation() {
  static const bool kLoaded = [] {
    // The first call needs the application object to exist, because it owns the translator and a
    // failure is never retried.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_ja"), folder) ||
        !QCoreApplication::installTranslator(translator)) {
      std::fprintf(stderr,
                   "tallyfix: Qt's Japanese texts (qtbase_ja in %s) are missing; "
                   "install qt6-translations-l10n\n",
                   qPrintable(folder));
      delete translator;
      return false;
    }
    return true;
  }();
  return kLoaded;
}

}  // namespace tallyfix
