// Figures past the range of a double on the volume sheets: a sheet that would write one is
// refused with a box naming where, as text and on paper; figures that are large but finite
// are written.
#include "volume/calc_sheet/DorPrintOut.h"
#include "volume/data_list/DatSheet.h"
#include "volume/summary/DrsSheet.h"

#include "DrsDatRoute.h"
#include "VolDocFixture.h"
#include "route/common/Cp932.h"

#include <vector>

using namespace testroute;

namespace {

using Entry = Integer (*)(Long, Long, const QString&, Long, Long);

// How a sheet is output: by a style file (printed), or as text when the style is empty.
struct Way {
  Entry entry;
  const char* style;
};

const std::vector<Way> kDataList = {{Dat_PrintOut, "dat01.qxp"}, {Dat_PrintOut, "dat11.qxp"}, {Dat_PrintOut, ""}};
const std::vector<Way> kVolumeSheet = {
    {Dor_PrintOut, "dor01.qxp"}, {Dor_PrintOut, "dor11.qxp"}, {Dor_PrintOut, "dor21.qxp"}, {Dor_PrintOut, ""}};
const std::vector<Way> kSummary = {{Drs_PrintOut, "drs11.qxp"}, {Drs_PrintOut, "drs21.qxp"}, {Drs_PrintOut, ""}};

class VolumeOverflow : public VolDocFixture {
protected:
  QString file;

  void SetUp() override {
    VolDocFixture::SetUp();
    dialogs.defaultAnswer = MsgAnswer::Cancel; // a refused text file is given up
    file = QDir(makeTempDir()).filePath(QStringLiteral("out.txt"));
    Ros() = make();
    Ros().DORKETA = 2;
    Ros().DAT_PRN.KOUPRN[1] = Ros().DOR_PRN.KOUPRN[1] = Ros().DRS_PRN.KOUPRN[1] = 1;
  }

  // A cut item on the data list, the volume sheet and the summary, at position pos of each.
  Long cut(const QString& name, Integer pos) {
    const Long k = addItem(Ros(), ShuCut, 1, pos, name);
    Ros().KouData[size_t(k)].PJUN[2] = Ros().KouData[size_t(k)].PJUN[3] = pos;
    return k;
  }
  // Stations NO.0, NO.1, NO.2 with the single distance d and the areas of item k.
  void stations(const QString& d, Long k, std::initializer_list<const char*> areas) {
    for (const char* a : areas) {
      const Long s = addStation(Ros(), QStringLiteral("NO."), QString::number(Ros().SOKCNT), d);
      setValue(Ros(), s, k, 1, QString::fromUtf8(a));
    }
  }

  // Runs the sheet one way; the texts of the boxes it showed.
  QStringList run(const Way& w) {
    dialogs.messages.clear();
    shownPages = -1;
    QFile::remove(file);
    Prog().PrnDest = QString::fromUtf8(*w.style ? "DSP" : "FILE");
    if (*w.style) {
      installStyle(QString::fromUtf8(w.style));
      Ros().DAT_PRN.PFILE = Ros().DOR_PRN.PFILE = Ros().DRS_PRN.PFILE = QString::fromUtf8(w.style);
    }
    w.entry(1, Ros().SOKCNT, file, 5, 30);
    return messageTexts();
  }

  // Every way of the sheet is refused with the one box naming the place; nothing is shown
  // or written.
  void expectRefused(const std::vector<Way>& ways, const QString& place) {
    const QString box = QStringLiteral("オーバーフローしました。\n") + place;
    for (const Way& w : ways) {
      const QStringList boxes = run(w);
      ASSERT_FALSE(boxes.isEmpty()) << w.style;
      for (const QString& b : boxes) EXPECT_EQ(b.toStdString(), box.toStdString()) << w.style;
      EXPECT_EQ(shownPages, -1) << w.style;
      EXPECT_FALSE(QFile::exists(file)) << w.style;
    }
  }
};

} // namespace

// Areas of 1e308 at two stations: their average at NO.1 is beyond any number, and so is the
// volume summed from it.
TEST_F(VolumeOverflow, AnAverageBeyondAnyNumberIsRefusedNamingItsStation) {
  const Long k = cut(QStringLiteral("切土"), 1);
  stations(QStringLiteral("20"), k, {"1e308", "1e308", "0"});
  expectRefused(kVolumeSheet, QStringLiteral("NO.1"));
  expectRefused(kSummary, QStringLiteral("切土")); // the summary's rows are its items
}

// Volumes of 1e308 at two stations, each finite: their total is not.
TEST_F(VolumeOverflow, ATotalBeyondAnyNumberIsRefusedNamingItsLabel) {
  const Long k = cut(QStringLiteral("切土"), 1);
  stations(QStringLiteral("100"), k, {"1e306", "1e306", "1e306"});
  expectRefused({kVolumeSheet[0], kVolumeSheet[1], kVolumeSheet[3]}, QStringLiteral("合　計"));
  // The form closes each half page with a subtotal of the same volumes before the total.
  expectRefused({kVolumeSheet[2]}, QStringLiteral("小　計"));
  // On the summary each item's total is 1.5e308; the column's total passes the range.
  setValue(Ros(), 3, k, 1, QStringLiteral("0"));
  const Long k2 = cut(QStringLiteral("盛替"), 2);
  for (Long s = 1; s <= 2; ++s) setValue(Ros(), s, k2, 1, QStringLiteral("1e306"));
  expectRefused(kSummary, QStringLiteral("合　　計"));
}

// The data list writes each value as stored: areas of 8e306 and 1e308 are large, not
// beyond any number, and every layout writes them.
TEST_F(VolumeOverflow, TheDataListWritesAreasNearTheLargestNumber) {
  const Long k = cut(QStringLiteral("切土"), 1);
  stations(QStringLiteral("20"), k, {"8e306", "1e308", "-8e306"});
  Ros().DANKETA = 2;
  for (const Way& w : kDataList) {
    const QStringList boxes = run(w);
    for (const QString& b : boxes) EXPECT_FALSE(b.startsWith(u"オーバーフロー"_qs)) << w.style << b.toStdString();
    if (*w.style) {
      EXPECT_EQ(shownPages, 1) << w.style;
    } else {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString text = fromCp932(f.readAll());
      EXPECT_TRUE(text.contains(u",8"_qs + QString(306, u'0') + u".00"_qs)) << text.left(400).toStdString();
      EXPECT_FALSE(text.contains(u"inf"_qs));
    }
  }
}
