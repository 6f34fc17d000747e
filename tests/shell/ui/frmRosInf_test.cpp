/*
 * Drives the route information dialog against the global route in Ros() and the changed flag in
 * Prog(). The fixture seeds both, fill loads the dialog from them and from a file path, and
 * cmdOkCancel_Click(0) or (1) stands for OK or Cancel. The tests then compare the record, the flag
 * and the dialog's result. Message boxes land in a ScriptedDialogs list, so a refused OK can be
 * checked without a user.
 */
#include "shell/ui/frmRosInf.h"

#include "route/RosFileRead.h"
#include "route/RosFileWrite.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Ros() and Prog() outlive a test, so SetUp copies both before seeding them and TearDown puts them
// back.
class RosInfDialog : public ::testing::Test {
protected:
  void SetUp() override {
    savedRos_ = Ros();
    savedProg_ = Prog();
    InitRosData(Ros());
    RosInfRec& inf = Ros().RosInf;
    inf.ROSNAME = "国道1号";
    inf.COMPANY = "会社";
    inf.MAKER = "作成者";
    // The record keeps remarks with CRLF while the text box shows plain line feeds, so the tests
    // expect a conversion both ways.
    inf.MEMO = "一行目\r\n二行目";
    inf.ORGDATE = "20031115";
    inf.BACKFILE = -1;
    Prog().RosChanged = 0;
    dir = makeTempDir();
  }
  void TearDown() override {
    Ros() = savedRos_;
    Prog() = savedProg_;
  }
  // The six labels in order: creation year, month and day, then the same for the file's
  // modification. mid(3) therefore picks out the file's date.
  QStringList dates(const frmRosInf& d) const {
    QStringList t;
    for (QLabel* l : d.lblDate) t << l->text();
    return t;
  }
  // Writes Ros() as it stands at the call, so changes meant for the file must come first.
  QString routeFile() {
    const QString path = dir + "/r.MOK";
    EXPECT_TRUE(WriteRosFile(Ros(), path));
    return path;
  }

  QString dir;
  ScriptedDialogs dialogs;
  // Declared after dialogs, so it is built on a finished object and destroyed before it.
  ScriptedDialogsScope scope{dialogs};

private:
  RosData savedRos_;
  ProgState savedProg_;
};

} // namespace

TEST_F(RosInfDialog, ShowsTheRouteInformationAndItsFile) {
  const QString path = routeFile();
  // Taken from the file and not from the clock, so a run across midnight still matches. The eight
  // digits split 4-2-2: 20240307 gives 2024, 03, 07.
  const QString today = QFileInfo(path).lastModified().toString("yyyyMMdd");
  // Set again after the write, so the expected creation date does not depend on what writing
  // leaves in ORGDATE.
  Ros().RosInf.ORGDATE = "20031115";
  frmRosInf d(nullptr);
  d.fill(path);
  EXPECT_EQ(d.windowTitle(), "路線ﾌｧｲﾙの情報");
  EXPECT_EQ(d.stbRosInf->tabText(0), "路線情報");
  EXPECT_EQ(d.stbRosInf->tabText(1), "ﾌｧｲﾙ情報");
  EXPECT_EQ(d.txtRosInf[0]->text(), "国道1号");
  EXPECT_EQ(d.txtRosInf[1]->text(), "会社");
  EXPECT_EQ(d.txtRosInf[2]->text(), "作成者");
  EXPECT_EQ(d.txtRosInfMemo->toPlainText(), "一行目\n二行目");
  EXPECT_EQ(dates(d), QStringList({"2003", "11", "15", today.left(4), today.mid(4, 2), today.right(2)}));
  EXPECT_EQ(d.lblFileName->text(), "r.MOK");
  EXPECT_TRUE(d.chkBackFile->isChecked()); // -1 reads as ticked
  EXPECT_TRUE(d.chkBackFile->isEnabled());
  EXPECT_TRUE(d.stbRosInf->isTabEnabled(0));
  EXPECT_EQ(d.stbRosInf->currentIndex(), 0);
  EXPECT_TRUE(d.cmdOkCancel[0]->isDefault());

  // OK stores the texts as typed, the box as 1, marks the route and keeps the creation date.
  d.txtRosInf[0]->setText("  新しい名前 ");
  d.txtRosInfMemo->setPlainText("a\nb\n\nc");
  d.cmdOkCancel_Click(0);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Ros().RosInf.ROSNAME, "  新しい名前 ");
  EXPECT_EQ(Ros().RosInf.MEMO, "a\r\nb\r\n\r\nc");
  EXPECT_EQ(Ros().RosInf.BACKFILE, 1);
  EXPECT_EQ(Ros().RosInf.ORGDATE, "20031115");
  EXPECT_EQ(Prog().RosChanged, -1);
}

TEST_F(RosInfDialog, NeverSavedRouteAndOtherFiles) {
  Ros().RosInf.ORGDATE.clear();
  {
    frmRosInf d(nullptr);
    d.fill("");
    EXPECT_EQ(dates(d), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(d.lblFileName->text(), "");
    // BACKFILE is still -1 from SetUp, yet the box is clear for an empty path, which is why OK
    // stores 0 below.
    EXPECT_FALSE(d.chkBackFile->isChecked());
    EXPECT_EQ(d.stbRosInf->currentIndex(), 0);
    d.cmdOkCancel_Click(0); // OK without an edit still marks the route
    EXPECT_EQ(Ros().RosInf.BACKFILE, 0);
    EXPECT_EQ(Prog().RosChanged, -1);
  }
  // A file that is no route file, and one that is gone: only the file tab.
  QFile other(dir + "/notes.txt");
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("notes\r\n");
  other.close();
  for (const QString& path : {other.fileName(), dir + "/gone.MOK"}) {
    frmRosInf d(nullptr);
    d.fill(path);
    EXPECT_FALSE(d.stbRosInf->isTabEnabled(0));
    EXPECT_EQ(d.stbRosInf->currentIndex(), 1);
    EXPECT_FALSE(d.chkBackFile->isEnabled());
    EXPECT_EQ(d.lblFileName->text(), QFileInfo(path).fileName());
    // Both sides are compared as truth values: notes.txt exists, so its date must not be blank
    // (false == false), while gone.MOK must show three blanks (true == true).
    EXPECT_EQ(dates(d).mid(3) == QStringList({"", "", ""}), !QFile::exists(path));
  }
}

TEST_F(RosInfDialog, CancelStoresNothing) {
  // Copied before routeFile runs, so the later comparison covers the write as well as the
  // cancelled edits.
  const RosInfRec before = Ros().RosInf;
  frmRosInf d(nullptr);
  d.fill(routeFile());
  d.txtRosInf[1]->setText("別");
  d.chkBackFile->setChecked(false);
  d.cmdOkCancel_Click(1);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(Ros().RosInf, before);
  EXPECT_EQ(Prog().RosChanged, 0);
}

TEST_F(RosInfDialog, EnterPressesOkExceptInTheRemarks) {
  frmRosInf d(nullptr);
  d.fill("");
  d.show();
  // Qt gives keyboard focus only inside the active window, and the default button checked below
  // follows that focus.
  QApplication::setActiveWindow(&d);
  d.txtRosInfMemo->setFocus();
  // Moves the cursor behind the last line, so that Return adds its line break at the end of the
  // text.
  QTest::keyClick(d.txtRosInfMemo, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(d.txtRosInfMemo, Qt::Key_Return);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.txtRosInfMemo->toPlainText(), "一行目\n二行目\n");
  EXPECT_FALSE(d.cmdOkCancel[0]->isDefault());
  d.txtRosInf[0]->setFocus();
  EXPECT_TRUE(d.cmdOkCancel[0]->isDefault());
  QTest::keyClick(d.txtRosInf[0], Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(Ros().RosInf.MEMO, "一行目\r\n二行目\r\n");
}

TEST_F(RosInfDialog, RemarksLinesTheRouteFileWouldMisreadAreRefusedWhereTyped) {
  const RosInfRec before = Ros().RosInf;
  frmRosInf d(nullptr);
  d.fill(routeFile());
  // Leaves the remarks' tab, so that the index 0 expected later proves the refusal switched back
  // to it.
  d.stbRosInf->setCurrentIndex(1);
  d.txtRosInfMemo->setPlainText("一行目\n[SOKUDATA]\n三行目");
  d.cmdOkCancel_Click(0);
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(Ros().RosInf, before);
  EXPECT_EQ(Prog().RosChanged, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "備考の2行目は路線ファイルに保存できません。\n"
                                      "「=」を含む行と、「[」で始まり「]」で終わる行は入力できません。");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(dialogs.messages[0].caption, "路線ﾌｧｲﾙの情報");
  EXPECT_EQ(d.stbRosInf->currentIndex(), 0);
  EXPECT_EQ(d.txtRosInfMemo->textCursor().selectedText(), "[SOKUDATA]");

  d.txtRosInfMemo->setPlainText("一行目\nA=1\n三行目");
  d.cmdOkCancel_Click(0);
  // The list keeps the first refusal's message, so a second refusal makes two.
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_NE(d.result(), QDialog::Accepted);

  // What is stored comes back from the file as typed.
  d.txtRosInfMemo->setPlainText("x=1 on the first line\n[ok\n  ok]\n");
  // Accepted because "=" stands in the first line only, "[ok" has no closing bracket and "  ok]"
  // starts with blanks.
  d.cmdOkCancel_Click(0);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const QString path = dir + "/back.MOK";
  ASSERT_TRUE(WriteRosFile(Ros(), path));
  RosData back;
  InitRosData(back);
  ASSERT_TRUE(ReadRosFile(back, path));
  EXPECT_EQ(back.RosInf.MEMO, Ros().RosInf.MEMO);
}
