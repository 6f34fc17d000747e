/*
 * Builds the route data the file tests work on, plus small helpers that turn text into file bytes
 * and put them on disk. One route is small; the fuller one starts as a copy of it and then
 * overrides, extends or keeps its fields, so a change to the small route can reach the full one
 * too. Lists are 1-based: slot 0 holds a blank record, and each count set beside a list leaves
 * that slot out.
 */
#include "route/RosSamples.h"

#include "route/common/Cp932.h"
#include "support/TestEnv.h"

#include <QFile>

namespace {

SokRec station(const QString& name1, const QString& name2, const QString& tan, const QString& tui, Long kouCnt) {
  SokRec s;
  s.NAME1 = name1;
  s.NAME2 = name2;
  s.TANKYO = tan;
  s.TUIKYO = tui;
  // Two slots more than the item count: slot 0, the items from 1, and one past the last. With 2
  // items that makes 4 slots, indices 0 to 3.
  s.MENCHO.resize(std::size_t(kouCnt) + 2);
  return s;
}

KouRec item(const QString& name, Integer shu, Byte keta, Integer yjun, Long kubun) {
  KouRec k;
  k.KNAME = name;
  k.SHU = shu;
  k.KETA = keta;
  k.YJUN = yjun;
  k.KUBUN = kubun;
  return k;
}

} // namespace

RosData exampleRoute() {
  RosData r;
  // Has to run first: the lines below index IdoPtn and FILE_OUT without sizing them, and they
  // overwrite what it sets.
  InitRosData(r);
  r.RosInf.ROSNAME = QStringLiteral("試験路線");
  r.RosInf.ORGDATE = QStringLiteral("20240315");
  r.RosInf.MEMO = QStringLiteral("一行目\r\n二行目");
  r.DANKKOU = 0;
  r.JJUDANKETA = 3;
  r.JHEIKYOKETA = 3;
  r.DAT_PRN.KOUPRN[2] = 1;
  r.DAT_PRN.KOUNAMESPACE = 1;
  r.DAT_PRN.TOPMAR = 10;
  r.DAT_PRN.LFTMAR = 12.5f;
  r.IdoPtn[2].IDO_KYORI = 99999999.0f;
  r.FILE_OUT[1][1] = 5;
  r.FILE_OUT[1][2] = 40;
  r.FILE_OUT[2][1] = 4;
  r.FILE_OUT[2][2] = 40;
  r.FILE_OUT[3][1] = 8;
  r.FILE_OUT[4][1] = 6;
  r.DIGIBEEP = 1;
  r.XYLOG = 0;
  r.JUKEI = 0;
  r.SKMCNT = 2;
  r.SkmData = {SkmRec{}, SkmRec{QStringLiteral("NO."), 1, 3, 3}, SkmRec{QStringLiteral("BC."), 1, 4, 3}};
  r.KUIBC = r.KUISP = r.KUIEC = 1;
  r.KOUCNT = 2;
  r.KouData = {KouRec{}, item(QStringLiteral("切土"), 1, 2, 1, 0), item(QStringLiteral("盛土"), 2, 2, 2, 1)};
  for (std::size_t p = 1; p <= 4; ++p) {
    r.KouData[1].PJUN[p] = 1;
    r.KouData[2].PJUN[p] = 2;
  }
  r.KouData[1].IDOPJUN = 1;
  r.KouData[2].IDOPJUN = 2;
  r.SOKCNT = 2;
  r.SokData = {SokRec{}, station(QStringLiteral("NO."), QStringLiteral("0"), QStringLiteral("0.000"), QStringLiteral("0.000"), 2),
               station(QStringLiteral("NO."), QStringLiteral("1"), QStringLiteral("20.000"), QStringLiteral("20.000"), 2)};
  // Station 1 gets no value for item 2, so the route also has an empty cell.
  r.SokData[1].MENCHO[1].SIDE[1].VALUE = QStringLiteral("12.50");
  r.SokData[2].MENCHO[1].SIDE[1].VALUE = QStringLiteral("8.30");
  r.SokData[2].MENCHO[2].SIDE[1].VALUE = QStringLiteral("4.10");
  return r;
}

QByteArray crlfBytes(const QString& text) {
  // The replacement works in place, so it needs a copy of the const argument. Text that already
  // has CR LF would end up with CR CR LF.
  QString t = text;
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return toCp932(t);
}

QString writeTempFile(const QString& name, const QByteArray& bytes) {
  const QString path = makeTempDir() + u'/' + name;
  QFile f(path);
  // The path is returned even if opening fails. The QFile destructor closes the file on return, so
  // the caller can read the bytes at once.
  if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  return path;
}

RosData fullRoute() {
  RosData r = exampleRoute();
  r.IdoDataFlag = -1;
  r.JusinDataRead = -1;
  r.RosInf = RosInfRec{QStringLiteral("国道１号"), QStringLiteral("20240401"), QStringLiteral("会社=A"),
                       QStringLiteral("作成者"), QStringLiteral("一行目\r\n\r\n三行目"), 0};
  // Copies the header as it stands, so it must follow the assignment above.
  r.RosInfRead = r.RosInf;
  r.KEIHOU = 2;
  r.SOKKETA = 2;
  r.DANKKOU = 1;
  r.HEIRUD = 5;
  r.DORRUD = 9;
  r.DAT_PRN.HYODAI = QStringLiteral("デ ー タ");
  r.DOR_PRN.HEAD[3] = QStringLiteral("題=3");
  r.DOR_PRN.ROSNAMEPRN = 1;
  r.DOR_PRN.TOPMAR = 0.25f;
  r.DRS_PRN.HYODAI = QStringLiteral(" 集計 ");
  r.DSK_PRN.PLSOUT = 0;
  r.DSK_PRN.KUBLISTON = -1;
  r.MCV_PRN.PLOTTYPE = 2;
  r.MCV_PRN.PFILE = QStringLiteral("MCV22.QXP");
  r.ZLT_PRN.KOUNAMESPACE = 2;
  r.JSK_PRN.PFILE = QStringLiteral("jsk02.qxp");
  r.JUDOR_PRN.HYODAI[10] = QStringLiteral("十");
  r.JUDOR_PRN.JUSIN_TYPE = 1;
  r.IDO_PRN.HEIKO2DS = 5;
  r.IOUDAN_PRN.LFTMAR = 3.5f;
  r.IIDOKEI_PRN.PFILE = QStringLiteral("i_KEI11.qxp");
  r.ISYUKEI_PRN.ORIENT = 1;
  r.IMACV_PRN.MVCALON = 1;
  r.IMACV_PRN.PFILE = QStringLiteral("i_MCV21.qxp"); // the default name is renamed on reading
  r.KIRIHOSE = 0;
  r.MORIHOSE = 1;
  r.KUBCNT = 2;
  r.KubData = {KubRec{}, KubRec{QStringLiteral("土砂"), 0, QStringLiteral("0.9"), 0, 0},
               KubRec{QStringLiteral("岩"), 1, QStringLiteral("1/1.2"), 1, -1}};
  r.IDO_PTNCNT = 3;
  r.IdoPtn.push_back(IdoPtnRec{QStringLiteral("運搬"), 250.5f});
  r.XSCALE = 250.125;
  r.IPMENCHO = 2;
  r.MENBA = 1;
  r.SKMCNT = 3;
  // Lands at index 3, matching SKMCNT, because exampleRoute left three entries including the blank
  // one.
  r.SkmData.push_back(SkmRec{QStringLiteral("SP."), 0, 0, 0});
  r.AUTOKUIKYO = QStringLiteral("25.000");

  // Four stations: a curve from station 2 to 4, an excluded one, a no-move boundary and
  // movement operations.
  r.KOUCNT = 6;
  const QString names[] = {QStringLiteral("切土"), QStringLiteral("盛土"), QStringLiteral("法長"),
                           QStringLiteral("敷幅"), QStringLiteral("切控"), QStringLiteral("盛控")};
  r.KouData.resize(7);
  for (Integer k = 1; k <= 6; ++k) {
    KouRec& it = r.KouData[std::size_t(k)];
    // Replaces the whole record, including the orders exampleRoute gave items 1 and 2. Item 1 gets
    // KETA 1, YJUN 6 and KUBUN 1; item 6 gets 2, 1 and 0.
    it = item(names[k - 1], k, Byte(k % 4), Integer(7 - k), k % 2);
    it.KNAME2 = k == 3 ? QStringLiteral("左") : QString();
    for (std::size_t p = 1; p <= 9; ++p) it.PJUN[p] = Integer((k + Integer(p)) % 4);
    it.IDOPJUN = k <= 2 ? k : 0;
  }
  r.SOKCNT = 4;
  r.SokData.resize(5);
  // The last text is a running total of the one before it: 20.000 + 5.000 = 25.000, then + 15.000
  // = 40.000 for station 4.
  r.SokData[3] = station(QStringLiteral("+"), QStringLiteral("5.000"), QStringLiteral("5.000"), QStringLiteral("25.000"), 6);
  r.SokData[4] = station(QStringLiteral("BC."), QStringLiteral("2"), QStringLiteral("15.000"), QStringLiteral("40.000"), 6);
  // These two were sized for 2 items; 8 slots is what station() gives for 6. Without this the fill
  // loop below would index past the end.
  for (std::size_t s = 1; s <= 2; ++s) r.SokData[s].MENCHO.resize(8);
  SokRec& bc = r.SokData[2];
  bc.CL_CTYPE = 1;
  bc.CL_MH = QStringLiteral("-1");
  bc.CL_A1 = QStringLiteral("60");
  bc.CL_R = QStringLiteral("150.5");
  bc.CL_A2 = QStringLiteral("60");
  bc.CL_STN = QStringLiteral("4");
  bc.JUSIN_R = QStringLiteral("単ｶｰﾌﾞ始");
  r.SokData[3].JUSIN_R = QStringLiteral("150");
  r.SokData[4].JUSIN_R = QStringLiteral("ｸﾛｿｲﾄﾞ終");
  r.SokData[4].CL_CTYPE = 3;
  r.SokData[3].JOGAI = 1;
  r.SokData[3].IDOFUNO = -1;
  ActRec send{-1, ActSend, 4, 1, 123.456, QStringLiteral("35")};
  ActRec waste{0, ActWaste, 0, 2, 10, QStringLiteral("0")};
  r.SokData[1].ACTCNT = 2;
  r.SokData[1].ACTION = {ActRec{}, send, waste};
  r.SokData[4].ACTCNT = 1;
  // Mirrors the send of station 1: the same amount and text, with each record naming the other's
  // station, 4 there and 1 here.
  r.SokData[4].ACTION = {ActRec{}, ActRec{-1, ActReceive, 1, 1, 123.456, QStringLiteral("35")}};
  r.SokData[2].ACTCNT = 1;
  r.SokData[2].ACTION = {ActRec{}, ActRec{0, ActNetFill, 0, 1, 0.5, QStringLiteral("0")}};
  for (std::size_t s = 1; s <= 4; ++s)
    for (std::size_t k = 1; k <= 6; ++k)
      for (std::size_t v = 1; v <= 2; ++v) {
        MenchoSide& side = r.SokData[s].MENCHO[k].SIDE[v];
        // Station 2, item 2, side 1 is skipped too (2 + 2 + 1 = 5), but keeps the 4.10 set by
        // exampleRoute.
        if ((s + k + v) % 5 == 0) continue; // a few empty cells
        // The value tells its cell: station 1, item 1 gives 11.50 on side 1 and 11.25 on side 2.
        side.VALUE = QString::number(double(s * 10 + k) + (v == 2 ? 0.25 : 0.5), 'f', 2);
        if (k <= 2) {
          side.STROKE.resize(2);
          side.STROKE[1].JUSIN = JusinRec{QString::number(s + k), v == 1 ? QStringLiteral("-1.5") : QString()};
        }
      }
  r.KIRIKJCNT = 2;
  r.MORIKJCNT = 1;
  // The first column has two entries, as KIRIKJCNT says, and the second has one, as MORIKJCNT
  // says, so its last row stays empty.
  r.KOUJOTBL = {{}, {QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("b"), QString()}};
  return r;
}
