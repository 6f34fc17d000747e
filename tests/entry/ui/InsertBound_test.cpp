// A count of stations to insert that the route cannot hold is refused with a message.
#include "EntryUi.h"
#include "entry/SokLines.h"
#include "entry/ui/frmSokKyo.h"
#include "route/common/ui/SsGrid.h"

TEST_F(EntryUi, AnInsertionBeyondTheStationBoundIsRefused) {
  addStations(Ros(), {{"NO.", "0", "0", "0"}, {"NO.", "1", "20", "20"}});
  SsGrid* g = sok().ss;
  g->setActiveCell(2, 1);
  for (const char* count : {"100000000", "9998"}) {
    dialogs.messages.clear();
    answerSokId(QString::fromLatin1(count), 1);
    sok().Insert_AddLine();
    EXPECT_EQ(Ros().SOKCNT, 2) << count;
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "測点は 9999 点までです。挿入できるのはあと 9997 点です");
  }
  // Up to the bound it is inserted.
  answerSokId(QStringLiteral("9997"), 1);
  sok().Insert_AddLine();
  EXPECT_EQ(Ros().SOKCNT, kMaxStations);
  EXPECT_EQ(g->MaxRows(), kMaxStations + 1);
}
