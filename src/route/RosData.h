#pragma once
// The one route held in memory: its records, arrays and settings, and the program state
// that every part of the program shares. Arrays are numbered from 1; element 0 exists once
// a reader sizes an array but is never used. Measured numbers are kept as text, digitized
// points as numbers.
#include "route/Arr1.h"
#include "route/BoxedVec.h"
#include "route/RouteHeap.h"
#include "route/StrokeLines.h"
#include "route/ValueText.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

using Integer = std::int16_t;
using Long = std::int32_t;
using Byte = std::uint8_t;

// A digitized point as numbers. A coordinate without a number (a blank field of a stroke
// file) is NaN; every other coordinate is the number of its text form (CoordText).
struct PointRec {
  double X = std::numeric_limits<double>::quiet_NaN(); // vertical drawing coordinate
  double Y = std::numeric_limits<double>::quiet_NaN(); // horizontal drawing coordinate
  bool operator==(const PointRec& o) const { return same(X, o.X) && same(Y, o.Y); }

private:
  static bool same(double a, double b) { return a == b || (a != a && b != b); }
};

// A centroid as the route file and the user wrote it.
struct JusinRec {
  ValueText X;
  ValueText Y;
  bool operator==(const JusinRec&) const = default;
};

// A stroke's points, held in the route heap.
using PointList = std::vector<PointRec, RouteAlloc<PointRec>>;

struct StrokeRec {
  JusinRec JUSIN;            // centroid of the whole item side (stroke 1 only)
  PointList PNT; // 0..PNTCNT
  Long PNTCNT = 0;
  // The stroke file's X and Y lines of the points, kept from the reading so that writing
  // them back formats nothing; whoever changes PNT clears it. Not part of the comparison.
  StrokeLines LINES;
  bool operator==(const StrokeRec&) const = default;
};

// The count sits between the value and the strokes, where the value's alignment leaves room.
struct MenchoSide {
  ValueText VALUE;            // area or length; a volume for deduction items
  Long STROKECNT = 0;
  BoxedVec<StrokeRec, RouteAlloc<StrokeRec>> STROKE; // 0..STROKECNT, allocated only when strokes exist
  bool operator==(const MenchoSide&) const = default;
};

struct MenchoRec {
  Arr1<MenchoSide, 2> SIDE; // SideNo 1 before, 2 after the design change
  bool operator==(const MenchoRec&) const = default;
};
// Every station holds a cell for every item: their size is most of a route's memory.
static_assert(sizeof(void*) != 8 || sizeof(MenchoRec) == 64);
// A station's cells, held in the route heap.
using CellList = std::vector<MenchoRec, RouteAlloc<MenchoRec>>;

enum ActKind : Integer { ActSend = 32, ActReceive = 16, ActWaste = 256, ActNetFill = 512 };

struct ActRec {
  Integer MAN = 0; // -1 fixed by hand, 0 automatic
  Integer ACT = 0; // ActKind
  Long SOK = 0;    // partner station
  Long KOU = 0;    // item
  double RYO = 0;  // volume moved
  QString ETC;     // haul-distance text of automatic moves
  bool operator==(const ActRec&) const = default;
};

struct SokRec {
  QString NAME1; // prefix ("NO.", "+" for a plus station)
  QString NAME2; // number part
  QString TANKYO; // single distance
  QString TUIKYO; // added distance
  CellList MENCHO; // per item, 0..KOUCNT (or more)
  Integer CL_CTYPE = 0; // 0 none, 1 KA.->KE., 2 arc, 3 KE.->KA.
  QString CL_MH;        // "1", "-1" or ""
  QString CL_A1;
  QString CL_R;
  QString CL_A2;
  QString CL_STN;  // index of the station that ends the curve section
  QString JUSIN_R; // centre radius or a JusinRMark
  Byte JOGAI = 0;  // 1 excluded
  std::vector<ActRec> ACTION; // 0..ACTCNT
  Long ACTCNT = 0;
  Integer IDOFUNO = 0; // -1 no-move boundary after this station
  bool operator==(const SokRec&) const = default;
};

enum KouShu : Integer { ShuCut = 1, ShuFill = 2, ShuSlope = 3, ShuBase = 4, ShuCutDeduct = 5, ShuFillDeduct = 6 };

struct KouRec {
  QString KNAME;
  QString KNAME2;
  Integer SHU = 0;     // KouShu
  Byte KETA = 0;       // decimals when DANKKOU is not 0
  Integer YJUN = 0;    // row in the area/length grid, 0 not shown
  Arr1<Integer, 9> PJUN; // position on sheet 1..9, 0 not output
  Long IDOPJUN = 0;    // order in the movement calculation, 0 not used
  Long KUBUN = 0;      // correction class, counted from 0
  bool operator==(const KouRec&) const = default;
};

struct KubRec {
  QString DKNAME;
  Byte SHU = 0;          // 0 cut class, 1 fill class
  QString RITU;          // rate: blank 1, "1/x" divides, otherwise multiplies
  Integer RYU_FUKA = 0;  // non-zero: not reusable
  Integer UME_MODOSHI = 0; // non-zero: backfill class
  bool operator==(const KubRec&) const = default;
};

struct SkmRec {
  QString SNAME;
  Byte AUTOFIT = 0;
  Integer FUNC = 0; // function key
  Integer KETA = 0; // width of the number part
  bool operator==(const SkmRec&) const = default;
};

struct IdoPtnRec {
  QString IDO_NAME;
  float IDO_KYORI = 0;
  bool operator==(const IdoPtnRec&) const = default;
};

struct RosInfRec {
  QString ROSNAME;
  QString ORGDATE; // yyyymmdd
  QString COMPANY;
  QString MAKER;
  QString MEMO;
  Integer BACKFILE = -1;
  bool operator==(const RosInfRec&) const = default;
};

// Print settings of each sheet.
struct DatPrn {
  Arr1<Integer, 2> KOUUPDOWN, KOUPRN, KOUNAME;
  Integer KOUNAMEOPT = 0, KOUNAMESPACE = 0;
  QString HYODAI;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  bool operator==(const DatPrn&) const = default;
};
struct DorPrn {
  Integer SOKUPDOWN = 0;
  Arr1<Integer, 2> KOUUPDOWN, KOUPRN, KOUNAME;
  Integer KOUNAMEOPT = 0, KOUNAMESPACE = 0, ZEROMODE = 0;
  Arr1<QString, 10> HEAD;
  Integer ROSNAMEPRN = 0;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  bool operator==(const DorPrn&) const = default;
};
struct DrsPrn {
  Arr1<Integer, 2> KOUUPDOWN, KOUPRN, KOUNAME;
  Integer KOUNAMEOPT = 0, KOUNAMESPACE = 0, ZEROMODE = 0;
  QString HYODAI;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  bool operator==(const DrsPrn&) const = default;
};
struct DskPrn {
  Integer SOKUPDOWN = 0, PLSOUT = 0, KOUPRN = 0, ZEROMODE = 0;
  QString HYODAI;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  Integer KUBLISTON = 0;
  bool operator==(const DskPrn&) const = default;
};
struct McvPrn {
  Integer KOUPRN = 0, ZEROMODE = 0, PLOTTYPE = 0, PLOTWIDTH = 0;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  bool operator==(const McvPrn&) const = default;
};
// The coordinate list and the centroid sheet share one shape.
struct ZltPrn {
  Arr1<Integer, 2> KOUNAME;
  Integer KOUNAMEOPT = 0, KOUNAMESPACE = 0;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  bool operator==(const ZltPrn&) const = default;
};
struct JudorPrn {
  Integer SOKUPDOWN = 0, KOUPRN = 0;
  Arr1<Integer, 2> KOUNAME;
  Integer KOUNAMEOPT = 0, KOUNAMESPACE = 0, ZEROMODE = 0;
  Arr1<QString, 10> HYODAI;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  Integer JUSIN_TYPE = 0;
  Integer COLUPDOWN = 0; // not kept in the route data file
  bool operator==(const JudorPrn&) const = default;
};
struct IdoPrn {
  Integer SOKUPDOWN = 0, ZEROMODE = 0, PLOTTYPE = 0, PLOTWIDTH = 0, HEIKO1DS = 0, HEIKO2DS = 0;
  bool operator==(const IdoPrn&) const = default;
};
// The lateral movement sheet, the movement calculation sheet and the movement summary.
struct IdoSheetPrn {
  QString HYODAI;
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  bool operator==(const IdoSheetPrn&) const = default;
};
struct ImacvPrn {
  float TOPMAR = 0, LFTMAR = 0;
  Integer PAPERSIZE = 0, ORIENT = 0;
  QString PFILE;
  Integer MVCALON = 0; // not reset
  bool operator==(const ImacvPrn&) const = default;
};

// The route: everything a route data file holds, and the values kept from one route to
// the next (the reset leaves JJUDANKETA, JHEIKYOKETA, MVCALON, FILE_OUT, KOUJOTBL with its
// counts and RosInfRead alone).
struct RosData {
  std::vector<SokRec> SokData;   Long SOKCNT = 0;
  std::vector<KouRec> KouData;   Long KOUCNT = 0;
  std::vector<KubRec> KubData;   Long KUBCNT = 0;
  std::vector<SkmRec> SkmData;   Integer SKMCNT = 0;
  std::vector<IdoPtnRec> IdoPtn; Long IDO_PTNCNT = 0;

  std::vector<Arr1<QString, 2>> KOUJOTBL; // rows 0..n, columns 1..2
  Long KIRIKJCNT = 0, MORIKJCNT = 0;
  Arr1<Arr1<Long, 2>, 14> FILE_OUT;

  RosInfRec RosInf;
  RosInfRec RosInfRead;

  // [CALCSET]
  Integer KEIHOU = 0, SOKKETA = 0, DANKETA = 0, HEIKETA = 0, DORKETA = 0, ZAKETA = 0,
          DANKKOU = 0, JHANKETA = 0, JCZUSIKETA = 0, JZUSIKETA = 0, JJUDANKETA = 0,
          JHEIKYOKETA = 0, HEIRUD = 0, DORRUD = 0;
  // [KUBUN]
  Integer KIRIHOSE = 0, MORIHOSE = 0;
  // [MENSET]
  Integer IPMENCHO = 0, USEMENCHO = 0, MENBA = 0, DIGIUSE = 0, DIGIBEEP = 0, XYLOG = 0,
          JUKEI = 0, AFTERRUD = 0;
  double XSCALE = 0, YSCALE = 0;
  // [SKMSET]
  Byte IPSOK_NO = 0, IPSOK_Ta = 0, IPSOK_tu = 0;
  Integer AUTOCALKYO = 0, AUTOSKM = 0;
  Long AUTOSKMIDX = 0;
  Integer AUTOINC = 0;
  QString AUTOKUIKYO;
  Long KUIBC = 0, KUISP = 0, KUIEC = 0;

  DatPrn DAT_PRN;
  DorPrn DOR_PRN;
  DrsPrn DRS_PRN;
  DskPrn DSK_PRN;
  McvPrn MCV_PRN;
  ZltPrn ZLT_PRN;
  ZltPrn JSK_PRN;
  JudorPrn JUDOR_PRN;
  IdoPrn IDO_PRN;
  IdoSheetPrn IOUDAN_PRN, IIDOKEI_PRN, ISYUKEI_PRN;
  ImacvPrn IMACV_PRN;

  Integer IdoDataFlag = 0;   // the route carries movement work data
  Integer IdoDataBroken = 0; // that work data was invalidated
  Integer JusinDataRead = 0; // the file just read held stored centroids
  bool operator==(const RosData&) const = default;
};

// Resets the route to the defaults of a new route.
void InitRosData(RosData& ros);

// Program state shared by every part of the program.
struct ProgState {
  QString ModeCode;    // "DOR" volume mode, "IDO" movement mode
  QString RosFileName; // "" for a new route
  // The hash (FileHash) of the route file as the program last read or wrote it, to tell a file
  // another program changed since; empty when not known.
  QByteArray RosFileSeen;
  // The stroke files whose strokes the route holds: read whole when it was opened, or written
  // by a save since.
  QStringList StrokeFilesHeld;
  Integer RosOpened = 0;
  Integer RosChanged = 0;
  Long EditSokNo = 0;
  Long KouUseCnt = 0;
  QString AppTitle = QStringLiteral("QX-MOK 土量計算システム");
  QString IniFile;
  QString Initdir, Scrdir, Datdir, Bakdir, Txtdir, Dxfdir;
  Integer StrDquo = 0, Datakugiri = 0;
  QString PrnDest; // "PRN", "DSP", "FILE" or "DXF"
  Long PrnSokSt = 0, PrnSokEd = 0; // first and last station of the sheet being produced
  // Program settings kept in the settings file.
  QString DigiType, DigiCheck, DigiPort, DigiParity, DigiFlow;
  Integer DigiBps = 0, DigiBit = 0, DigiKmode = 0;
  float DigiStopBit = 0;
  std::array<QString, 4> DigiPath; // device paths of the ports "COM1:" .. "COM4:"
  Integer PrnUdType = 0, UsePlotter = 0;
  QString PlotterName, PrnFontName;
  Integer MaxUpKeta = 0;
  Integer SokKyoRud = 0; // ten times the stored rounding kind
  Integer IdoMvMax = 0;
  Integer HCalc2 = 0; // distances by the average-end-area formula; not kept
  Integer ViewSokcol = 0, ViewRcol = 0, ViewKubCol = 0, ViewJyuCol = 0;
  QString UserInitdir; // basic-condition files the user saves; "" when Initdir is writable
  // The settings kept at exit as the start read them ("section\nkey" → value as written), for
  // the keys the settings file held.
  QHash<QString, QString> SettingsRead;

  // The folder the basic-condition dialogs open: the user's INIT folder, or Initdir.
  QString DinDir() const { return UserInitdir.isEmpty() ? Initdir : UserInitdir; }
};

// The current route and the program state.
RosData& Ros();
ProgState& Prog();
