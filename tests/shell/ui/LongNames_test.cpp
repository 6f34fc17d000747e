// Long names through the program wired as main() wires it: route files of names as long as the
// file system takes, a folder longer than a settings value's 254 bytes, and the output dialog
// showing such names.
#include "WiredProgram.h"
#include "PrintCommand.h"
#include "entry/ui/frmSystemSet.h"
#include "output/ui/frmHyoJo.h"
#include "output/ui/frmPrintOut.h"
#include "route/common/Cp932.h"
#include "route/common/ui/ElidedLabel.h"
#include "route/common/ui/frmDirSel.h"
#include "sheets/masscurve/ui/frmSetPlot.h"
#include "support/FileBytes.h"
#include "support/OnceOpen.h"
#include "support/ScreenSize.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

namespace {

class LongNames : public WiredProgram {
protected:
  // A label showing text shortened to its room ("…"), whole in its tip; what it shows.
  static QString shortened(QLabel* shown, const QString& text) {
    auto* label = qobject_cast<ElidedLabel*>(shown);
    if (!label) return "<not shortened>";
    EXPECT_EQ(label->text(), text);
    EXPECT_TRUE(label->shownText().contains(u'…')) << label->shownText().toStdString();
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &tip);
    EXPECT_EQ(QToolTip::text(), text);
    return label->shownText();
  }
};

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
  OnceOpen<frmSystemSet>(
      [&](frmSystemSet* d) {
        d->txtPathSet[1]->setText(folder);
        d->cmdOkcansel[0]->click();
      },
      [this] { w->entry("mnuOpt_Basic")->trigger(); });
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

// On a screen of 1600 x 900, text outputs and DXF outputs into folders of 308 bytes (code page
// 932), under names as long as the file system takes, leave the output dialog wholly on the
// screen at the size it has with short names, its buttons within reach; the file is shown
// shortened in the middle, whole in its tip. So do a plotter's and a font's name of 127
// characters, and the text-output settings (変更) and their folder chooser on these folders.
TEST_F(LongNames, TheOutputDialogKeepsItsSizeWhateverFolderOrNameItShows) {
  if (!OnScreenOf(1600, 900)) return;
  dialogs.defaultAnswer = MsgAnswer::Cancel;
  start(sampleRoute("r.MOK"));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const auto place = [](const QWidget* window) {
    const QRect r = window->frameGeometry();
    return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height()).toStdString();
  };
  // The dialog wholly on the screen, at its size with short names, and its buttons within reach.
  QSize size;
  const auto expectInPlace = [&](frmPrintOut* d) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.contains(d->frameGeometry())) << place(d);
    EXPECT_EQ(d->size(), size) << place(d);
    for (QPushButton* b : d->cmdOkCancel)
      if (b->isVisible()) {
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint()), b->size()))) << b->text().toStdString();
      }
  };
  QPointer<frmPrintOut> d = PrintCommandOn(*w, "土量計算表");
  ASSERT_TRUE(d);
  size = d->size();
  d->cmdOkCancel[1]->click();

  const auto longFolder = [this](QChar c) {
    QString folder = prog + "/" + QString(60, c) + "/";
    folder += QString(308 - lenB(folder) - 1, u'f') + "/";
    EXPECT_EQ(lenB(folder), 308);
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
  };
  Prog().Txtdir = longFolder(u'出');
  Prog().Dxfdir = longFolder(u'図');
  Prog().UsePlotter = 1;
  Prog().PlotterName = QString(127, u'p');
  Prog().PrnFontName = QString(127, u'f');
  // The modal windows on the way: the plot settings of the mass curve (OK, then ｷｬﾝｾﾙ when they
  // come back); the text-output settings, whose text folder's chooser (参照) is opened, then
  // each closed with ｷｬﾝｾﾙ; each seen wholly on the screen.
  QStringList modals;
  QPointer<QWidget> last;
  QTimer modal;
  int plots = 0;
  bool chooserAsked = false, chooserSeen = false;
  QObject::connect(&modal, &QTimer::timeout, [&] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    if (m != last) {
      last = m;
      modals << QString::fromLatin1(m->metaObject()->className());
      EXPECT_TRUE(screen.contains(m->frameGeometry())) << modals.last().toStdString() << ' ' << place(m);
    }
    if (auto* plot = qobject_cast<frmSetPlot*>(m)) {
      plot->cmdSetPlot[plots++ % 2]->click();
    } else if (auto* set = qobject_cast<frmSystemSet*>(m)) {
      if (!chooserAsked) {
        EXPECT_EQ(set->txtPathSet[4]->text(), Prog().Txtdir);
        chooserAsked = true;
        QTimer::singleShot(0, set->cmdPathSet[4], &QPushButton::click);
      } else if (chooserSeen) {
        chooserAsked = chooserSeen = false;
        set->cmdOkcansel[1]->click();
      }
    } else if (auto* chooser = qobject_cast<frmDirSel*>(m)) {
      EXPECT_EQ(chooser->lblDirpath->text(), Prog().Txtdir);
      chooserSeen = true;
      chooser->cmdOkcansel[1]->click();
    }
  });
  modal.start(20);

  for (const QString& sheet : {QStringLiteral("土量計算表"), QStringLiteral("ﾏｽｶｰﾌﾞ")}) {
    SCOPED_TRACE(sheet.toStdString());
    const bool dxf = sheet == u"ﾏｽｶｰﾌﾞ";
    d = PrintCommandOn(*w, sheet);
    ASSERT_TRUE(d);
    expectInPlace(d);
    if (dxf) {
      EXPECT_TRUE(shortened(d->PrFnTx[0], Prog().PlotterName).endsWith(u'…'));
    }
    EXPECT_TRUE(shortened(d->PrFnTx[1], Prog().PrnFontName).endsWith(u'…'));
    d->txtCnt[0]->setText("4"); // items on a line: the route's four
    d->SSTab1->setCurrentIndex(3);
    expectInPlace(d);
    for (const QString& name : {QStringLiteral("r"), QString(80, u'名')}) {
      const QString file = (dxf ? Prog().Dxfdir : Prog().Txtdir) + name + (dxf ? ".DXF" : ".txt");
      dialogs.paths = {file};
      d->cmdOkCancel[3]->click();
      ASSERT_TRUE(d && d->isVisible());
      EXPECT_TRUE(QFile::exists(file));
      expectInPlace(d);
      if (dxf) continue;
      EXPECT_TRUE(shortened(d->lblOuttxt, file).endsWith(file.right(8)));
    }
    // The settings and back: the dialog as it was, and the next output too.
    d->cmdOpt->click();
    expectInPlace(d);
    const QString next = dxf ? Prog().Dxfdir + "r2.DXF" : Prog().Txtdir + "r2.txt";
    dialogs.paths = {next};
    d->cmdOkCancel[3]->click();
    EXPECT_TRUE(QFile::exists(next));
    expectInPlace(d);
    d->cmdOkCancel[1]->click();
  }
  EXPECT_EQ(modals.count("frmDirSel"), 2) << modals.join(' ').toStdString();
  EXPECT_EQ(plots, 6);
}

// On a screen of 1600 x 900, the sheet settings (計算表設定) opened from the output dialog keep
// the size they have with short names and stay wholly on the screen with a route name of 100
// characters shown (路線名を印刷する ticked) and a plotter's name of 127 characters, each shown
// shortened, whole in its tip; the output dialog stays as it was.
TEST_F(LongNames, TheSheetSettingsKeepTheirSizeWhateverRouteOrPrinterNameTheyShow) {
  if (!OnScreenOf(1600, 900)) return;
  start(sampleRoute("r.MOK"));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  std::vector<QRect> seen; // the settings' frame as they open, then as they close
  std::function<void(frmHyoJo*)> use;
  QTimer modal;
  QObject::connect(&modal, &QTimer::timeout, [&] {
    auto* h = qobject_cast<frmHyoJo*>(QApplication::activeModalWidget());
    if (!h) return;
    seen.push_back(h->frameGeometry());
    use(h);
    QCoreApplication::processEvents();
    seen.push_back(h->frameGeometry());
    h->cmdOkCancel[1]->click();
  });
  modal.start(20);
  // The settings of the sheet opened from the output dialog, used, and closed: each frame seen
  // wholly on the screen, at the size the settings have with short names.
  QSize size;
  const auto settingsOf = [&](const QString& sheet, std::function<void(frmHyoJo*)> then) {
    SCOPED_TRACE(sheet.toStdString());
    seen.clear();
    use = std::move(then);
    QPointer<frmPrintOut> d = PrintCommandOn(*w, sheet);
    ASSERT_TRUE(d);
    const QRect before = d->frameGeometry();
    d->cmdoptKeiset->click();
    EXPECT_EQ(d->frameGeometry(), before);
    d->cmdOkCancel[1]->click();
    ASSERT_EQ(seen.size(), 2u);
    if (!size.isValid()) size = seen[0].size();
    for (const QRect& frame : seen) {
      EXPECT_TRUE(screen.contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x' << frame.height();
      EXPECT_EQ(frame.size(), size);
    }
  };
  settingsOf("土量計算表", [](frmHyoJo*) {});

  Ros().RosInf.ROSNAME = QString(100, u'路');
  Prog().UsePlotter = 1;
  Prog().PlotterName = QString(127, u'p');
  settingsOf("土量計算表", [&](frmHyoJo* h) {
    h->SSTab1->setCurrentWidget(h->chkRosnamePrn->parentWidget());
    h->chkRosnamePrn->setChecked(false);
    h->chkRosnamePrn->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shortened(h->lblRosnamePrn, Ros().RosInf.ROSNAME).endsWith(u'…'));
  });
  settingsOf("ﾏｽｶｰﾌﾞ", [&](frmHyoJo* h) {
    h->SSTab1->setCurrentWidget(h->lblPrnname->parentWidget());
    QCoreApplication::processEvents();
    EXPECT_TRUE(shortened(h->lblPrnname, Prog().PlotterName).endsWith(u'…'));
  });
}
