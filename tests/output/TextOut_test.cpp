/*
 * Checks TxtOutWrite, which hands a TextOut to a callback and turns the lines it is given into a
 * code page 932 file. The tests run callbacks against files in a temporary directory, answer the
 * message boxes from a script or a function, and then compare the boxes, the number of callback
 * runs and the bytes on disk. Several cases start from a file holding "old", which must survive an
 * output that fails.
 */
#include "output/TextOut.h"

#include "support/FileSizeLimit.h"
#include "route/common/Cp932.h"
#include "route/common/Format.h"
#include "route/common/ScriptedDialogs.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  // The marker text keeps a file that cannot be opened from passing for an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // ASSERT_TRUE returns only from this helper, which is why it must be void; the calling test goes
  // on after the failure.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Message boxes that record each box and answer it with what `act` returns.
struct ActingBoxes : MessageBoxes {
  std::vector<MsgRequest> messages;
  // Must be set before a box is shown: calling an empty std::function throws
  // std::bad_function_call.
  std::function<MsgAnswer()> act;
  MsgAnswer show(const MsgRequest& request) override {
    messages.push_back(request);
    return act();
  }
};

class TextOutTest : public ::testing::Test {
protected:
  ScriptedDialogs dialogs;
  ScriptedDialogsScope scope{dialogs};
  QString dir = makeTempDir();
  QString path = dir + QStringLiteral("/out.txt");
  int calls = 0;
};

TEST_F(TextOutTest, WritesCodePage932LinesAndReplacesTheFile) {
  writeAll(path, "old contents that are longer than the new ones");
  ASSERT_TRUE(TxtOutWrite(path, [&](TextOut& out) {
    out.line(QStringLiteral("\"測点番号\",1.000"));
    out.line({});
    out.line(QStringLiteral("ｶﾅ"));
  }));
  EXPECT_EQ(readAll(path), toCp932(QStringLiteral("\"測点番号\",1.000\r\n\r\nｶﾅ\r\n")));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
}

TEST_F(TextOutTest, LongFilesAreWrittenWhole) {
  const QString text = QStringLiteral("\"土量\",12345.678,");
  ASSERT_TRUE(TxtOutWrite(path, [&](TextOut& out) {
    for (int i = 0; i < 20000; ++i) out.line(text + QString::number(i));
  }));
  const QList<QByteArray> lines = readAll(path).split('\n');
  ASSERT_EQ(lines.size(), 20001); // the last line end leaves an empty piece
  // Splitting at the line feed leaves the carriage return on each piece, so the expected text ends
  // in one.
  EXPECT_EQ(lines[19999], toCp932(text + QStringLiteral("19999\r")));
}

TEST_F(TextOutTest, FileThatCannotBeOpenedAsksRetryOrCancel) {
  const QString missing = dir + QStringLiteral("/no such folder/out.txt");
  // Two answers make two attempts and so two boxes; the callback never runs, as there is no open
  // file to write to.
  dialogs.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
  EXPECT_FALSE(TxtOutWrite(missing, [&](TextOut&) { ++calls; }));
  EXPECT_EQ(calls, 0);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  for (const MsgRequest& m : dialogs.messages) {
    EXPECT_EQ(m.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(m.icon, MsgIcon::Critical);
    EXPECT_EQ(m.caption, QStringLiteral("QX-MOK 土量計算システム"));
    EXPECT_EQ(m.text, QStringLiteral("ファイルに書き込めません。\n") + missing +
                          QStringLiteral("\n保存先のフォルダが見つかりません"));
  }
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(TextOutTest, FailureWhileWritingRetriesTheWholeFile) {
  writeAll(path, "old");
  ActingBoxes boxes;
  DialogsScope boxScope(&boxes, nullptr, nullptr);
  FileSizeLimit limit(64);
  boxes.act = [&] {
    // The limit has to go before Retry is returned, or the second attempt would run into the same
    // 64 bytes.
    limit.lift();
    return MsgAnswer::Retry;
  };
  ASSERT_TRUE(TxtOutWrite(path, [&](TextOut& out) {
    ++calls;
    for (int i = 0; i < 100; ++i) out.line(QStringLiteral("line %1").arg(i));
  }));
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(boxes.messages[0].icon, MsgIcon::Critical);
  EXPECT_EQ(boxes.messages[0].text,
            QStringLiteral("ファイルに書き込めません。\n") + path + QStringLiteral("\nファイルの大きさが上限を超えました"));
  // Each line is "line " and one digit (6), the 90 numbers from 10 on add a digit, and each line
  // end takes 2: 600 + 90 + 200 = 890 bytes.
  EXPECT_EQ(readAll(path).size(), 100 * 6 + 90 * 1 + 100 * 2);
}

// Whatever a name holds, no line is split and no field parted: a tab stays only where the
// tab-delimited output parts its fields.
TEST_F(TextOutTest, AControlCharacterInAFieldIsWrittenAsABlank) {
  const Restore<ProgState> prog(Prog());
  const auto written = [&](int delimiter) {
    Prog().Datakugiri = delimiter;
    Prog().StrDquo = 0;
    EXPECT_TRUE(TxtOutWrite(path, [&](TextOut& out) {
      out.line(TxtQuote(QStringLiteral("12\n13\t14\r\n")) + TxtDelim() + QStringLiteral("1.5\x7f"));
      out.line(QStringLiteral("a\tb\r\nc"));
    }));
    return readAll(path);
  };
  // CR LF inside a field becomes one blank, not two, and 0x7f becomes a blank as well. With
  // delimiter 1 the tab of the second line stays, but the one within TxtQuote does not.
  EXPECT_EQ(written(0), "\"12 13 14 \",1.5 \r\na b c\r\n");
  EXPECT_EQ(written(1), "\"12 13 14 \"\t1.5 \r\na\tb c\r\n");
}

TEST_F(TextOutTest, ACharacterTheCodePageCannotHoldFailsTheOutput) {
  writeAll(path, "old");
  ActingBoxes boxes;
  DialogsScope boxScope(&boxes, nullptr, nullptr);
  boxes.act = [] { return MsgAnswer::Cancel; };
  const QString smile = QString::fromUtf16(u"\U0001F600");
  EXPECT_FALSE(TxtOutWrite(path, [&](TextOut& out) { out.line(QStringLiteral("名称") + smile); }));
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].text, Cp932Refusal(smile));
  EXPECT_EQ(readAll(path), "old");
}

TEST_F(TextOutTest, CancelLeavesTheTargetAsItWas) {
  writeAll(path, "old");
  ActingBoxes boxes;
  DialogsScope boxScope(&boxes, nullptr, nullptr);
  boxes.act = [] { return MsgAnswer::Cancel; };
  {
    FileSizeLimit limit(64);
    EXPECT_FALSE(TxtOutWrite(path, [&](TextOut& out) {
      for (int i = 0; i < 100; ++i) out.line(QStringLiteral("new"));
    }));
  }
  EXPECT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(readAll(path), "old");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
}

} // namespace

// The shared check of figures: a figure that is not finite, formatted while the file is
// written or before it with the caller's mark, fails the output naming the place the sheet
// gave; one formatted before the output began (a window showing it) fails nothing.
TEST_F(TextOutTest, AFigureThatIsNotFiniteFailsTheOutputNamingItsPlace) {
  writeAll(path, "old");
  // Retry is answered first, so an output that tried again would show in calls.
  dialogs.answers = {MsgAnswer::Retry, MsgAnswer::Cancel};
  EXPECT_FALSE(TxtOutWrite(path, [&](TextOut& out) {
    ++calls;
    FigurePlace(QStringLiteral("NO.1"));
    out.line(FmtNumR(1, 0, 1));
    FigurePlace(QStringLiteral(" 合計 "));
    out.line(FmtNumR(std::numeric_limits<double>::infinity(), 0, 1));
  }));
  EXPECT_EQ(calls, 1); // no second attempt: it would fail alike
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("オーバーフローしました。\n合計"));
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(readAll(path), "old");

  dialogs.messages.clear();
  // The mark is taken before the nan is formatted and is handed to TxtOutWrite, so a figure from
  // outside the callback counts. No place was given for it, and the message has no second line.
  const FigureMark before = FigureWatch();
  const QString line = FormatNum(std::nan(""), 8, 2);
  dialogs.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(TxtOutWrite(path, [&](TextOut& out) { out.line(line); }, before));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("オーバーフローしました。"));

  dialogs.messages.clear();
  // No mark is passed here, so the nan formatted earlier does not count against this output.
  EXPECT_TRUE(TxtOutWrite(path, [&](TextOut& out) { out.line(FmtNum(2.5, 1)); }));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(readAll(path), "2.5\r\n");
}
