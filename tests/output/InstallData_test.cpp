#include "route/RosFileRead.h"
#include "route/RosFileWrite.h"
#include "route/common/ScriptedDialogs.h"

#include <QFile>
#include <gtest/gtest.h>

// The basic-condition files are exactly what the writer writes for the route they hold,
// and a new route read from them names the installed sheet styles.
TEST(InstallData, BasicConditionFilesAreInTheWritersFormat) {
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope(dialogs);
  for (const char* name : {"Default.Din", "Default2.Din"}) {
    const QString path = QStringLiteral(QXMOK_DATA_DIR "/INIT/") + QString::fromLatin1(name);
    RosData r;
    bool incomplete = true;
    ASSERT_TRUE(ReadRosFile(r, path, {}, true, nullptr, &incomplete)) << name;
    EXPECT_FALSE(incomplete) << name; // a new route never starts with the cut-file warning
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(RosFileBytes(r, 1), f.readAll()) << name;
    EXPECT_GE(r.KOUCNT, 2);
    EXPECT_EQ(r.SKMCNT, 6);
    EXPECT_EQ(r.IIDOKEI_PRN.PFILE, QStringLiteral("I_KEI11.QXP"));
    EXPECT_EQ(r.IMACV_PRN.PFILE, QStringLiteral("I_MCV21.QXP"));
    for (const QString& style : {r.DAT_PRN.PFILE, r.DOR_PRN.PFILE, r.DRS_PRN.PFILE, r.DSK_PRN.PFILE,
                                 r.MCV_PRN.PFILE, r.ZLT_PRN.PFILE, r.JSK_PRN.PFILE, r.JUDOR_PRN.PFILE,
                                 r.IIDOKEI_PRN.PFILE, r.ISYUKEI_PRN.PFILE, r.IMACV_PRN.PFILE})
      EXPECT_TRUE(QFile::exists(QStringLiteral(QXMOK_DATA_DIR "/SCR/") + style)) << style.toStdString();
  }
  EXPECT_TRUE(dialogs.messages.empty());
}
