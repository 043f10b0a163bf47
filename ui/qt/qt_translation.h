// Qt's own texts (a field's context menu, standard buttons) in the program's
// language, Japanese.
#ifndef TALLYFIX_UI_QT_QT_TRANSLATION_H_
#define TALLYFIX_UI_QT_QT_TRANSLATION_H_

namespace tallyfix {

// Loads Qt's Japanese translation (qtbase_ja, from Debian's
// qt6-translations-l10n) into the application, whatever the locale: the
// program speaks Japanese only. Without the file Qt's texts stay English and
// a line on standard error says so. Returns whether it was loaded; loading
// again does nothing.
bool InstallQtTranslation();

}  // namespace tallyfix

#endif  // TALLYFIX_UI_QT_QT_TRANSLATION_H_
