// 土積計算表 whose station rows and 合計 fill exactly one page, printed on a queue of the test's
// own print server in the program wired as main() wires it, from the output dialog's print
// button and from the print button of its preview: the print has the pages the preview shows,
// every station and the total on them, and no blank sheet after them.
#include "QueuePrint.h"

namespace {

class PrintAsPreviewed : public QueuePrint {
protected:
  PrintAsPreviewed() {
    startNow = false;
    sheet = "土積計算表";
  }

  void SetUp() override {
    QueuePrint::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
  }

  // The sample route on n stations open, its 土積計算表 with a top margin of `top` mm.
  void open(int n, float top) {
    start(sampleStations(n));
    Ros().DSK_PRN.TOPMAR = top;
  }
  // The one job that arrived, page by page: the text pdftotext reads from each; the job is
  // cleared.
  QStringList arrived() {
    EXPECT_TRUE(server->jobsEnded());
    const QStringList files = server->jobFiles();
    EXPECT_EQ(files.size(), 1) << files.join(' ').toStdString();
    if (files.size() != 1) return {};
    const QString pdf = server->jobsFolder() + '/' + files[0];
    const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(poppler("pdfinfo", pdf));
    QStringList texts;
    for (int p = 1; p <= count.captured(1).toInt(); ++p) {
      QProcess text;
      text.start("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
      text.waitForFinished(60000);
      texts << QString::fromUtf8(text.readAllStandardOutput());
    }
    server->clearJobs();
    return texts;
  }
};

// The stations NO.<n> a page's text names.
QSet<int> stationsIn(const QString& text) {
  QSet<int> stations;
  QRegularExpressionMatchIterator names = QRegularExpression("NO\\.\\s*(\\d+)").globalMatch(text);
  while (names.hasNext()) stations << names.next().captured(1).toInt();
  return stations;
}
QSet<int> firstStations(int n) {
  QSet<int> all;
  for (int s = 0; s < n; ++s) all << s;
  return all;
}
const QRegularExpression kTotal("合\\s*計");

} // namespace

// 29 stations with the installed style (30 rows a page with the 合計 row), and 25 with a top
// margin of 40 mm that leaves 26 rows a page: the preview shows one page, and the queue gets
// that page alone, from the output dialog and from the preview, with every station and 合計. One
// station more sends 合計 to a second page, which the preview shows and the queue gets.
TEST_F(PrintAsPreviewed, ATableThatFillsOnePagePrintsThatPageAlone) {
  for (const FullTable& c : kFullDskTables) {
    SCOPED_TRACE(std::to_string(c.stations) + " stations, top " + std::to_string(c.top));
    for (int more : {0, 1}) {
      const int stations = c.stations + more;
      open(stations, c.top);
      for (bool fromPreview : {true, false}) {
        SCOPED_TRACE(std::to_string(stations) + (fromPreview ? " preview" : " print"));
        print(fromPreview);
        EXPECT_TRUE(told().isEmpty()) << told().join('|').toStdString();
        if (fromPreview) {
          EXPECT_EQ(shownOpened, more ? " 1 / 2 ﾍﾟｰｼﾞ" : " 1 / 1 ﾍﾟｰｼﾞ");
        }
        const QStringList printed = arrived();
        ASSERT_EQ(printed.size(), 1 + more);
        EXPECT_EQ(stationsIn(printed.join(' ')), firstStations(stations));
        EXPECT_TRUE(printed.back().contains(kTotal));
      }
    }
  }
}
