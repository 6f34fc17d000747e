/*
 * Checks MsgBox, FileOpenDialog, FileSaveDialog and OpenWithDesktop against ScriptedDialogs, which
 * records the requests and answers them from queues. A ScriptedDialogsScope installs a script for
 * as long as it lives, so it has to exist before the first dialog call. Answers and paths are used
 * up in order; an empty queue falls back to the configured default or, for messages, to the
 * default button. The overwrite question of FileSaveDialog goes through the same script, so one
 * object drives both the file dialog and the question that may send the user back to it.
 */
#include "route/RosData.h"
#include "route/common/Dialogs.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(Dialogs, MessageBoxIsRecordedWithTheApplicationTitleAndJoinedLines) {
  ScriptedDialogs dlg;
  ScriptedDialogsScope scope(dlg);
  dlg.answers = {MsgAnswer::No};
  const MsgAnswer a =
      MsgBox(QStringList{QStringLiteral("移動計算データに関係するデータ・条件が変更されます。"),
                         QStringLiteral("続行しますか？")},
             MsgIcon::Question, MsgButtons::YesNo, {}, 2);
  EXPECT_EQ(a, MsgAnswer::No);
  ASSERT_EQ(dlg.messages.size(), 1u);
  const MsgRequest& m = dlg.messages[0];
  // No caption was passed, so the application title is used. The call with a caption further down
  // shows that a given one replaces it.
  EXPECT_EQ(m.caption, Prog().AppTitle);
  EXPECT_EQ(m.text,
            QStringLiteral("移動計算データに関係するデータ・条件が変更されます。\n続行しますか？"));
  EXPECT_EQ(m.icon, MsgIcon::Question);
  EXPECT_EQ(m.buttons, MsgButtons::YesNo);
  // Buttons count from 1, so 2 is the No of a Yes/No box.
  EXPECT_EQ(m.defaultButton, 2);

  MsgBox(QStringLiteral("x"), MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("印刷"));
  EXPECT_EQ(dlg.messages[1].caption, QStringLiteral("印刷"));
}

// The default button picks by position: 3 in Yes/No/Cancel is Cancel, 2 in OK/Cancel is Cancel.
TEST(Dialogs, EmptyQueueAnswersWithTheDefaultButtonOrTheConfiguredAnswer) {
  struct Case {
    MsgButtons buttons;
    int defaultButton;
    MsgAnswer expected;
  };
  const Case cases[] = {
      {MsgButtons::Ok, 1, MsgAnswer::Ok},
      {MsgButtons::OkCancel, 2, MsgAnswer::Cancel},
      {MsgButtons::YesNo, 1, MsgAnswer::Yes},
      {MsgButtons::YesNo, 2, MsgAnswer::No},
      {MsgButtons::YesNoCancel, 3, MsgAnswer::Cancel},
      {MsgButtons::RetryCancel, 1, MsgAnswer::Retry},
      {MsgButtons::YesNo, 3, MsgAnswer::Yes}, // no third button: the first
  };
  ScriptedDialogs dlg;
  ScriptedDialogsScope scope(dlg);
  for (const Case& c : cases)
    EXPECT_EQ(MsgBox(QStringLiteral("t"), MsgIcon::None, c.buttons, {}, c.defaultButton),
              c.expected);
  // The first box takes the queued Retry. The second finds the queue empty and gets defaultAnswer,
  // which goes before the default button, here also Retry.
  dlg.answers = {MsgAnswer::Retry};
  dlg.defaultAnswer = MsgAnswer::Cancel;
  EXPECT_EQ(MsgBox(QStringLiteral("t"), MsgIcon::None, MsgButtons::RetryCancel), MsgAnswer::Retry);
  EXPECT_EQ(MsgBox(QStringLiteral("t"), MsgIcon::None, MsgButtons::RetryCancel), MsgAnswer::Cancel);
}

TEST(Dialogs, FileDialogsAndDesktopAreRecordedAndAnswered) {
  ScriptedDialogs dlg;
  ScriptedDialogsScope scope(dlg);
  // Two entries serve four dialogs: the first open gets the path, the save is cancelled by the
  // empty optional, the third finds nothing queued and is cancelled too, and the fourth gets
  // defaultPath.
  dlg.paths = {QStringLiteral("/tmp/a.MOK"), std::nullopt};
  const QString filter = QStringLiteral("QX-MOKﾃﾞｰﾀ(*.Mok)|*.MOK");
  EXPECT_EQ(FileOpenDialog(QStringLiteral("開く"), filter, QStringLiteral("/data")),
            QStringLiteral("/tmp/a.MOK"));
  EXPECT_EQ(FileSaveDialog(QStringLiteral("名前を付けて保存"), filter, QStringLiteral("/txt")),
            std::nullopt);
  EXPECT_EQ(FileOpenDialog(QStringLiteral("開く"), filter, {}), std::nullopt); // queue empty
  dlg.defaultPath = QStringLiteral("/tmp/b");
  EXPECT_EQ(FileOpenDialog(QStringLiteral("開く"), filter, {}), QStringLiteral("/tmp/b"));
  ASSERT_EQ(dlg.fileRequests.size(), 4u);
  const FileRequest expectedSave{FileRequest::Save,
                                 QStringLiteral("名前を付けて保存"),
                                 filter,
                                 QStringLiteral("/txt"),
                                 {}};
  EXPECT_EQ(dlg.fileRequests[1], expectedSave);
  EXPECT_EQ(dlg.fileRequests[0].kind, FileRequest::Open);

  // openResult is what the call reports; the path is recorded even when opening fails.
  dlg.openResult = false;
  EXPECT_FALSE(OpenWithDesktop(QStringLiteral("/tmp/out")));
  EXPECT_EQ(dlg.opened, std::vector<QString>{QStringLiteral("/tmp/out")});
}

// A name typed without its extension is asked about under the name that is written: an
// existing "mc.DXF" is never replaced by typing "mc" without the question. No shows the dialog
// again.
TEST(Dialogs, SaveAsksBeforeTheFileOfTheFinalNameIsReplaced) {
  // The slash is added because the names are joined to the folder by plain concatenation.
  const QString dir = makeTempDir() + QStringLiteral("/");
  QFile existing(dir + QStringLiteral("mc.DXF"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  const QString filter = QStringLiteral("DXFﾌｧｲﾙ(*.Dxf)|*.DXF");
  // For {"mc", "other"} with No: "mc" becomes mc.DXF, which exists, so the question is asked; No
  // brings the dialog back, "other" becomes other.DXF, which does not exist, and is returned
  // without a second question. "mc.txt" has an extension already and gets none added.
  struct Case {
    std::vector<std::optional<QString>> typed;
    std::deque<MsgAnswer> answers;
    std::optional<QString> written;
    size_t questions;
  } cases[] = {
      {{"mc"}, {MsgAnswer::Yes}, "mc.DXF", 1},
      {{"mc.DXF"}, {MsgAnswer::Yes}, "mc.DXF", 1},
      {{"mc", "other"}, {MsgAnswer::No}, "other.DXF", 1},
      {{"mc", std::nullopt}, {MsgAnswer::No}, std::nullopt, 1},
      {{"new"}, {}, "new.DXF", 0},
      {{"mc.txt"}, {}, "mc.txt", 0},
  };
  for (const Case& c : cases) {
    // A new script for each case keeps unused answers and earlier records out of the next one.
    ScriptedDialogs dlg;
    ScriptedDialogsScope scope(dlg);
    // A cancel has to stay an empty optional; joined with the folder it would turn into a path.
    for (const auto& t : c.typed) dlg.paths.push_back(t ? std::optional<QString>(dir + *t) : std::nullopt);
    dlg.answers = c.answers;
    const std::optional<QString> path = FileSaveDialog(QStringLiteral("名前を付けて保存"), filter, dir);
    SCOPED_TRACE(c.typed.front()->toStdString());
    EXPECT_EQ(path, c.written ? std::optional<QString>(dir + *c.written) : std::nullopt);
    // As many dialogs as typed entries: the dialog came back after each No and not otherwise.
    EXPECT_EQ(dlg.fileRequests.size(), c.typed.size());
    ASSERT_EQ(dlg.messages.size(), c.questions);
    if (c.questions) {
      const MsgRequest& q = dlg.messages[0];
      EXPECT_EQ(q.text, QStringLiteral("mc.DXF は既に存在します。\n上書きしますか？"));
      EXPECT_EQ(q.caption, QStringLiteral("名前を付けて保存"));
      EXPECT_EQ(q.icon, MsgIcon::Exclamation);
      EXPECT_EQ(q.buttons, MsgButtons::YesNo);
      // The default is No, so confirming without choosing does not replace the file.
      EXPECT_EQ(DefaultAnswer(q), MsgAnswer::No);
    }
  }
}

// A save that writes several files asks once, naming each existing one, whichever the dialog
// named; No shows the dialog again.
TEST(Dialogs, SaveOfSeveralFilesAsksOnceForThoseThatExist) {
  const QString dir = makeTempDir() + QStringLiteral("/");
  // mc.DXF is left out on purpose: the question for "mc" must arise from the further pages alone.
  // For z it is the other way round, only the named file exists.
  for (const char* name : {"mc_2.dxf", "mc_3.dxf", "z.DXF"}) {
    QFile f(dir + QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // Expects the final name with a four-character extension: "mc.DXF" without its last 4 characters
  // gives "mc", and so mc_2.dxf and mc_3.dxf.
  const SavedFiles threePages = [](const QString& name) {
    const QString stem = name.chopped(4);
    return QStringList{name, stem + "_2.dxf", stem + "_3.dxf"};
  };
  struct Case {
    std::vector<std::optional<QString>> typed;
    std::deque<MsgAnswer> answers;
    std::optional<QString> written;
    QStringList questions;
  } cases[] = {
      {{"mc"}, {MsgAnswer::Yes}, "mc.DXF", {"mc_2.dxf、mc_3.dxf は既に存在します。\n上書きしますか？"}},
      {{"mc", std::nullopt}, {MsgAnswer::No}, std::nullopt, {"mc_2.dxf、mc_3.dxf は既に存在します。\n上書きしますか？"}},
      {{"z", "new"}, {MsgAnswer::No}, "new.DXF", {"z.DXF は既に存在します。\n上書きしますか？"}},
      {{"new"}, {}, "new.DXF", {}},
  };
  for (const Case& c : cases) {
    ScriptedDialogs dlg;
    ScriptedDialogsScope scope(dlg);
    for (const auto& t : c.typed) dlg.paths.push_back(t ? std::optional<QString>(dir + *t) : std::nullopt);
    dlg.answers = c.answers;
    const std::optional<QString> path =
        FileSaveDialog(QStringLiteral("名前を付けて保存"), QStringLiteral("DXFﾌｧｲﾙ(*.Dxf)|*.DXF"), dir, {}, threePages);
    SCOPED_TRACE(c.typed.front()->toStdString());
    EXPECT_EQ(path, c.written ? std::optional<QString>(dir + *c.written) : std::nullopt);
    EXPECT_EQ(dlg.fileRequests.size(), c.typed.size());
    // Comparing the collected texts checks both that there is a single question and that it names
    // just the existing files, joined by "、".
    QStringList asked;
    for (const MsgRequest& q : dlg.messages) asked += q.text;
    EXPECT_EQ(asked, c.questions);
  }
}

// When the inner scope ends, the outer script must be current again, so each script records one
// message. Once both scopes are gone, button 2 of Yes/No/Cancel answers No.
TEST(Dialogs, ScopeRestoresThePreviousImplementationAndTheFallbackNeverBlocks) {
  ScriptedDialogs outer, inner;
  {
    ScriptedDialogsScope a(outer);
    {
      ScriptedDialogsScope b(inner);
      MsgBox(QStringLiteral("inner"));
    }
    MsgBox(QStringLiteral("outer"));
  }
  EXPECT_EQ(inner.messages.size(), 1u);
  EXPECT_EQ(outer.messages.size(), 1u);
  // Nothing installed: default buttons, cancelled dialogs, nothing opened.
  EXPECT_EQ(MsgBox(QStringLiteral("t"), MsgIcon::Question, MsgButtons::YesNoCancel, {}, 2),
            MsgAnswer::No);
  EXPECT_EQ(FileOpenDialog(QStringLiteral("開く"), {}, {}), std::nullopt);
  EXPECT_FALSE(OpenWithDesktop(QStringLiteral("/tmp")));
}
