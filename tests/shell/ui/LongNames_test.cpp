// Long names through the program wired as main() wires it: route files of names as long as the
// file system takes, and a folder longer than a settings value's 254 bytes.
#include "WiredProgram.h"
#include "entry/ui/frmSystemSet.h"
#include "output/ui/frmPrintOut.h"
#include "route/common/Cp932.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

namespace {

class LongNames : public WiredProgram {};

} // namespace

// A route file of 251 or 253 bytes opens and is saved in place, with its stroke files and its
// backup of as long a name, and so is the next save: the temporary file beside each takes a
// name the folder can hold. A stroke file of such a name that the route does not hold is kept
// under its numbered name cut to fit.
TEST_F(LongNames, ARouteOfALongNameIsSavedInPlace) {
  dialogs.defaultAnswer = MsgAnswer::Cancel; // a save that fails is not tried again
  const struct {
    QString stem; // the route file's name without ".MOK"
    QString kept; // the first kept copy of its stroke file
  } cases[] = {
      {QString(247, u'r'), QString(245, u'r') + "_1.DZ1.bak"},
      {QString(83, u'路'), QString(81, u'路') + "_1.DZ1.bak"}, // 249 bytes, three a character
  };
  for (const auto& c : cases) {
    const QString route = dat + c.stem + ".MOK";
    SCOPED_TRACE(QFile::encodeName(c.stem + ".MOK").size());
    writeRoute(route, 1);
    const QByteArray written = readBytes(route);
    start(route);
    ASSERT_EQ(Prog().RosFileName, route);
    dialogs.messages.clear();
    save("一回目");
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(routeName(route), "一回目");
    EXPECT_EQ(readBytes(bak + c.stem + ".Mok"), written);
    EXPECT_EQ(readBytes(dat + c.stem + ".DZ1"), "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(readBytes(dat + c.stem + ".DZ2"), "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(Prog().RosChanged, 0);

    const QByteArray first = readBytes(route);
    save("二回目");
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(routeName(route), "二回目");
    EXPECT_EQ(readBytes(bak + c.stem + ".Mok"), first);
    EXPECT_EQ(Prog().RosChanged, 0);

    // Strokes of another tool's layout, which the route does not hold, are kept first.
    const QByteArray other = "POINT,1,10.5,20.5\r\nPOINT,2,11,21\r\n";
    writeBytes(dat + c.stem + ".DZ1", other);
    dialogs.paths = {route};
    w->mnuFile_Open->trigger();
    save("三回目");
    EXPECT_EQ(messageTexts(), QStringList{"座標データファイル " + dat + c.stem +
                                          ".DZ1 のストロークは読み込まれていないため、元のファイルを " + bak +
                                          c.kept + " に残しました"});
    EXPECT_EQ(readBytes(bak + c.kept), other);
    EXPECT_EQ(routeName(route), "三回目");
    EXPECT_EQ(Prog().RosChanged, 0);
    // Nothing is left beside the files written.
    EXPECT_EQ(files(dat).size(), 3) << files(dat).join(' ').toStdString();
    EXPECT_EQ(files(bak).size(), 2) << files(bak).join(' ').toStdString();
    unload();
    for (const QString& dir : {dat, bak})
      for (const QString& file : files(dir)) QFile::remove(dir + file);
  }
}

// A backup folder of 309 bytes (code page 932) set in ｼｽﾃﾑ条件 is written at exit and read
// back whole at the next start: the saves of that run keep their backups there.
TEST_F(LongNames, AFolderLongerThanASettingsValueIsReadBackAsSet) {
  const QString route = dat + "r.MOK";
  writeRoute(route, 0);
  QString folder = prog + "/" + QString(60, u'控') + "/";
  folder += QString(309 - lenB(folder) - 1, u'b') + "/";
  ASSERT_EQ(lenB(folder), 309);
  ASSERT_TRUE(QDir().mkpath(folder));
  start(route);
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<frmSystemSet*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    d->txtPathSet[1]->setText(folder);
    d->cmdOkcansel[0]->click();
  });
  w->entry("mnuOpt_Basic")->trigger();
  ASSERT_EQ(Prog().Bakdir, folder);
  EXPECT_TRUE(w->close());

  start(route);
  EXPECT_EQ(Prog().Bakdir, folder);
  const QByteArray written = readBytes(route);
  dialogs.messages.clear();
  save("一回目");
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(readBytes(folder + "r.Mok"), written);
  const QByteArray first = readBytes(route);
  save("二回目");
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(readBytes(folder + "r.Mok"), first);
  // The folder left as it was stays so at the next exit.
  EXPECT_TRUE(w->close());
  start(route);
  EXPECT_EQ(Prog().Bakdir, folder);
}

// A text output and a DXF file of 253 bytes are written in place, and written again over the
// file that stands there.
TEST_F(LongNames, OutputsOfALongNameAreWrittenInPlace) {
  dialogs.defaultAnswer = MsgAnswer::Cancel; // a write that fails is not tried again
  start(sampleRoute("r.MOK"));
  // The plot settings of the mass curve: OK, then ｷｬﾝｾﾙ when it comes back.
  QTimer plot;
  int plots = 0;
  QObject::connect(&plot, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<frmSetPlot*>(QApplication::activeModalWidget())) d->cmdSetPlot[plots++ % 2]->click();
  });
  plot.start(20);
  for (const QString& sheet : {QStringLiteral("土量計算表"), QStringLiteral("ﾏｽｶｰﾌﾞ")}) {
    SCOPED_TRACE(sheet.toStdString());
    const QString ext = sheet == "ﾏｽｶｰﾌﾞ" ? ".DXF" : ".txt";
    const QString file = dat + QString(253 - ext.size(), u'o') + ext;
    QByteArray first;
    for (const QByteArray& before : {QByteArray(), QByteArray("an earlier file")}) {
      if (!before.isEmpty()) {
        writeBytes(file, before);
        dialogs.answers = {MsgAnswer::Yes}; // replace it
      }
      dialogs.messages.clear();
      QPointer<frmPrintOut> d = OpenPrintOut(w.get());
      ASSERT_TRUE(d);
      d->lstPrintout->setCurrentItem(d->lstPrintout->findItems(sheet, Qt::MatchExactly).value(0));
      d->txtCnt[0]->setText("4"); // items on a line: the route's four
      dialogs.paths = {file};
      d->cmdOkCancel_Click(3);
      if (d) d->close();
      for (const QString& text : messageTexts()) EXPECT_FALSE(text.contains("書き込めません")) << text.toStdString();
      const QByteArray written = readBytes(file);
      EXPECT_GT(written.size(), 100);
      if (first.isEmpty()) first = written;
      EXPECT_EQ(written, first);
    }
    EXPECT_EQ(files(dat).size(), 2) << files(dat).join(' ').toStdString();
    QFile::remove(file);
  }
}

// 土量計算表 printed with no print queue, through the print dialog, to a PDF file of 253 bytes is
// written in place, and again over the PDF that stands there.
TEST_F(LongNames, APdfOfALongNameIsPrintedInPlace) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "print queues are installed";
  start(sampleRoute("r.MOK"));
  const QString pdf = dat + QString(249, u'p') + ".pdf";
  for (const char* run : {"a new file", "over the PDF"}) {
    SCOPED_TRACE(run);
    // Each dialog is answered once, after the timer's call has returned: the file field of the
    // print dialog, and the print dialog's own question before it replaces a file.
    QPointer<QWidget> answered;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == answered) return;
      answered = modal;
      if (auto* print = qobject_cast<QPrintDialog*>(modal)) {
        print->findChild<QLineEdit*>("filename")->setText(pdf);
        QTimer::singleShot(0, print->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), &QPushButton::click);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click);
      }
    });
    timer.start(20);
    dialogs.messages.clear();
    QPointer<frmPrintOut> d = OpenPrintOut(w.get());
    ASSERT_TRUE(d);
    d->lstPrintout->setCurrentItem(d->lstPrintout->findItems("土量計算表", Qt::MatchExactly).value(0));
    d->cmdOkCancel_Click(0);
    timer.stop();
    if (d) d->close();
    EXPECT_EQ(messageTexts(), QStringList{});
    const QByteArray written = readBytes(pdf);
    EXPECT_TRUE(written.startsWith("%PDF-") && written.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(files(dat).size(), 2) << files(dat).join(' ').toStdString();
  }
}
