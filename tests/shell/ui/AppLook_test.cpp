/*
 * Checks that InstallAppLook gives the application a window icon and Japanese texts for Qt's own
 * buttons, with Japanese as the default locale during the call.
 */
#include "shell/ui/AppLook.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

TEST(AppLook, TheProgramsIconAndJapaneseForQtsOwnDialogs) {
  const QLocale was;
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  InstallAppLook(*qApp);
  QLocale::setDefault(was);
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));
  // The standard buttons of Qt's message boxes and dialogs.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
  // Translators left on the application would go on changing texts in later cases.
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}
