#include "shell/ui/AppLook.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallAppLook(QApplication& app) {
  Q_INIT_RESOURCE(qxmok);
  app.setWindowIcon(QIcon(QStringLiteral(":/qxmok.png")));
  // "qt" gathers qtbase and the other modules' catalogues of the locale.
  auto* qt = new QTranslator(&app);
  if (qt->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
}
