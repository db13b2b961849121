// Qt's own dialogs (files, folders, printing) speak the desk's language: the German texts that
// Qt ships are loaded at start, whatever language the machine is set to. The program's own
// texts are German in the sources and need no translation; dates and numbers keep the locale
// the start sets.
#pragma once

class QCoreApplication;
class QTranslator;

namespace shell {

// Installs Qt's German translation (qtbase_de from Qt's translations folder) on the
// application and returns it (owned by the application), or nullptr when the file is not
// there: the dialogs then keep Qt's English texts and nothing else changes.
QTranslator* installGermanQtTexts(QCoreApplication& app);

}  // namespace shell
