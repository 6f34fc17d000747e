#pragma once
// What the program sets on the application before its first window: its own icon on every
// window, and Qt's translations for the user's locale so that Qt's own dialogs (file, print,
// the standard buttons) speak the user's language.
class QApplication;
class QTranslator;

// Installs the icon and the translator; the translator is owned by the application.
void InstallAppLook(QApplication& app);
