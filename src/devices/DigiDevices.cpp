/*
 * Holds the fixed table of digitizer settings and answers lookups by setting name. The table is
 * built on the first call and kept, so the pointers FindDigiDevice returns stay valid while the
 * program runs. The row found leads to the rest: its Legend picks the button text, and its Init
 * and InitMode choose the byte strings DigiInitWrites returns. Nothing here touches the port; the
 * caller does the writing.
 */
#include "devices/DigiDevices.h"

#include "route/common/Cp932.h"

#include <array>

namespace {

// The blanks are counted in code-page-932 columns, where a full-width character takes two and a
// half-width one takes one: "武藤工業" is 8 columns and gets 5 blanks, "ＴＣＣ" is 6 and gets 7. The
// longest makers in the table take 12, so at least one blank parts maker and model.
QString deviceName(const QString& maker, const char* model) {
  return maker + QString(13 - lenB(maker), u' ') + QString::fromUtf8(model);
}

// Only the parity is Japanese text and needs the UTF-8 conversion; the other three are plain
// digits.
DigiStdSet std(const char* bps, const char* bit, const char* parity, const char* stop) {
  return {QString::fromLatin1(bps), QString::fromLatin1(bit), QString::fromUtf8(parity), QString::fromLatin1(stop)};
}

std::vector<DigiDevice> buildTable() {
  const QString muto = QStringLiteral("武藤工業"), graph = QStringLiteral("グラフテック"),
                seiko = QStringLiteral("ｾｲｺｰ電子工業"), calcomp = QStringLiteral("ｶﾙｺﾝﾌﾟ"),
                tcc = QStringLiteral("ＴＣＣ"), sakurai = QStringLiteral("桜井"),
                toppan = QStringLiteral("凸版印刷"), tamaya = QStringLiteral("ﾀﾏﾔ計測ｼｽﾃﾑ"),
                ushikata = QStringLiteral("牛方商会"), pentax = QStringLiteral("ＰＥＮＴＡＸ"),
                aisan = QStringLiteral("ｱｲｻﾝﾃｸﾉﾛｼﾞｰ"), yuto = QStringLiteral("ﾕｰﾄ工業");
  // Marks the devices that have no standard port settings; SysStdSettings passes it on as nullopt.
  const std::optional<DigiStdSet> none;
  const auto e72 = std("1200", "7", "偶数", "2");
  const auto cx = std("2400", "7", "偶数", "1");
  const auto xlc = std("9600", "8", "なし", "1");
  const auto kd = std("9600", "7", "なし", "2");
  const auto dh = std("19200", "8", "なし", "1");
  const auto tc = std("4800", "7", "偶数", "2");
  // Keeps maker and model apart and carries no number: the loop below joins the name and counts
  // the rows. Inserting a row therefore renumbers those after it.
  struct Row {
    QString maker;
    const char* model;
    bool dialog;
    std::optional<DigiStdSet> std;
    char init;
    const char* mode;
    int legend, format;
    double scale;
    bool survey;
  };
  // A row with dialog false is left out of SysModelNames but is still found by its name. Rows of
  // one device can share format and legend and differ only in name, dialog and mode, as the two
  // XLC rows with "B" and "A" do, or only in name and survey, as the two CX-3000 rows do.
  const Row rows[] = {
      {muto, "TXE-1600 標準設定", true, e72, 'A', "", 1, 1, 1, false},
      {muto, "TXE-1600 個別設定Ａ", true, std("2400", "7", "偶数", "2"), 'A', "", 1, 2, 1, false},
      {muto, "TX-1500", true, none, 'B', "", 2, 3, 1, false},
      {muto, "TXE-500", true, std("4800", "7", "偶数", "2"), 'B', "", 3, 4, 0.01, false},
      {muto, "TXE-500 個別設定Ａ", true, std("4800", "7", "偶数", "2"), 'B', "", 3, 4, 1, false},
      {muto, "T-3", true, none, 'B', "", 2, 5, 1, false},
      {muto, "T-3 SEIKO-I/O変換器", true, none, 'C', "", 4, 6, 1, false},
      {muto, "CX-3000 数学座標系", true, cx, 'C', "", 5, 7, 1, false},
      {muto, "CX-3000 測量座標系", true, cx, 'C', "", 5, 7, 1, true},
      {muto, "XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, xlc, 'D', "B", 6, 8, 1, false},
      {muto, "XLC No.0 ﾄﾞﾛｰﾓｰﾄﾞ", false, xlc, 'D', "A", 6, 8, 1, false},
      {muto, "ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, xlc, 'E', "B", 6, 9, 1, false},
      {muto, "ALC 1998年以前製造 ｲﾝﾀｰﾐｯﾄﾓｰﾄﾞ", false, xlc, 'E', "A", 6, 9, 1, false},
      {muto, "ALC 1999年以降製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, xlc, 'E', "B", 6, 10, 1, false},
      {muto, "ALC 1999年以降製造 ｲﾝﾀｰﾐｯﾄﾓｰﾄﾞ", false, xlc, 'E', "A", 6, 10, 1, false},
      {graph, "KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, kd, 'F', "P", 7, 11, 0.1, false},
      {graph, "KD･KW 0.1mm ｽｲｯﾁｽﾄﾘｰﾑﾓｰﾄﾞ", false, kd, 'F', "A", 7, 11, 0.1, false},
      {graph, "KD･KW 0.025mm ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, kd, 'F', "P", 7, 11, 0.025, false},
      {graph, "KD･KW 0.025mm ｽｲｯﾁｽﾄﾘｰﾑﾓｰﾄﾞ", false, kd, 'F', "A", 7, 11, 0.025, false},
      {graph, "GP-GLﾌﾟﾛｯﾀ 0.025mm", true, none, 'G', "", 8, 12, 0.025, false},
      {graph, "GP-GLﾌﾟﾛｯﾀ 0.01mm", true, none, 'G', "", 8, 12, 0.01, false},
      {seiko, "DH ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, dh, 'H', "!1", 9, 13, 1, false},
      {seiko, "DH ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ｽｲｯﾁｽﾄﾘｰﾑﾓｰﾄﾞ", false, dh, 'H', "!3", 9, 13, 1, false},
      {seiko, "DH DH7000ﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, dh, 'H', "!4", 9, 14, 1, false},
      {seiko, "DH DH7000ﾊﾞｲﾅﾘ ｽｲｯﾁｽﾄﾘｰﾑﾓｰﾄﾞ", false, dh, 'H', "!5", 9, 14, 1, false},
      {seiko, "DT ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, none, 'H', "!1", 9, 13, 1, false},
      {seiko, "DT ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ｽｲｯﾁｽﾄﾘｰﾑﾓｰﾄﾞ", false, none, 'H', "!3", 9, 13, 1, false},
      {calcomp, "9100ﾌｫｰﾏｯﾄ1 ﾎﾟｲﾝﾄﾓｰﾄﾞ", true, none, 'I', "P", 10, 15, 1, false},
      {calcomp, "9100ﾌｫｰﾏｯﾄ1 ﾄﾗｯｸﾓｰﾄﾞ", false, none, 'I', "T", 10, 15, 1, false},
      {tcc, "CD-90B･V-900", true, tc, 'C', "", 11, 16, 1, false},
      {sakurai, "S-190", true, tc, 'C', "", 11, 16, 1, false},
      {toppan, "NCD-900α", true, std("4800", "8", "なし", "1"), 'C', "", 11, 16, 1, false},
      {tcc, "SD-90H", true, std("9600", "7", "偶数", "2"), 'C', "", 12, 17, 1, false},
      {tamaya, "PLANIX-12D", true, none, 'C', "", 13, 18, 1, false},
      {tamaya, "PLANIX-5000", true, none, 'C', "", 14, 19, 1, false},
      {tamaya, "PLANIX-α･β", true, none, 'C', "", 14, 20, 1, false},
      {ushikata, "X-PLAN360i･c･cⅡ", true, std("1200", "8", "なし", "2"), 'C', "", 15, 21, 1, false},
      {pentax, "RD-1000 数学座標系", true, cx, 'C', "", 16, 22, 1, false},
      {pentax, "RD-1000 測量座標系", true, cx, 'C', "", 16, 22, 1, true},
      {aisan, "AI-MIX･MIXPRO-600･AS-600", true, none, 'C', "", 17, 23, 1, false},
      {yuto, "ﾐﾆｸﾞﾗﾌ", false, std("9600", "8", "偶数", "2"), 'J', "", 18, 24, 1, false},
  };
  std::vector<DigiDevice> table;
  // Counted up before use, so the first row is No 1 and a device sits at index No - 1.
  int no = 0;
  for (const Row& r : rows)
    table.push_back({++no, deviceName(r.maker, r.model), r.dialog, r.std, r.init, QByteArray(r.mode), r.legend,
                     r.format, r.scale, r.survey});
  return table;
}

} // namespace

const std::vector<DigiDevice>& DigiDevices() {
  static const std::vector<DigiDevice> table = buildTable();
  return table;
}

// The blanks between maker and model are part of the comparison, so a name with one blank fewer
// finds nothing. The result points into the shared table and is not the caller's to delete.
const DigiDevice* FindDigiDevice(const QString& name) {
  for (const DigiDevice& d : DigiDevices())
    if (d.Name == name) return &d;
  return nullptr;
}

QString DigiLegend(const QString& name) {
  // Ordered by the rows' legend numbers: number n is at index n - 1. Moving or inserting a text
  // means changing the numbers in buildTable as well.
  static const std::array<const char*, 18> legends{
      "( DATA-IN:読み取り CE:一点戻る TOTAL:一項目終了 SUB-TOTAL:一筆終了 )",
      "( DIN:読み取り CE:一点戻る T:一項目終了 ST:一筆終了 )",
      "( DATA-IN:読み取り CANCEL:一点戻る F1:一項目終了 F2:一筆終了 )",
      "( DIN:読み取り J66:一点戻る T:一項目終了 ST:一筆終了 )",
      "( FW:読み取り FS:一点戻る FE:一項目終了 FE:一筆終了 )",
      "( 1:読み取り 2:一点戻る 3:一項目終了 4:一筆終了 )",
      "( Z:読み取り 1:一点戻る 2:一項目終了 3:一筆終了)",
      "( ENTER:読み取り F7:一項目終了 F8:一筆終了 F9:一点戻る )",
      "( 1:一点戻る 2:一項目終了 3:読み取り 4:一筆終了 )",
      "( 0:一点戻る 1:一筆終了 2:一項目終了 3:読み取り )",
      "( DATA-IN:読み取り B:一点戻る CR:一項目終了 LF:一筆終了 )",
      "( C,F:読み取り D:一点戻る 8:一項目終了 9:一筆終了 )",
      "( F2:一点戻る F3:一項目終了 F4:読み取り F8:一筆終了 )",
      "( PLOT:読み取り F3:一項目終了 F8:一筆終了 F2:一点戻る )",
      "( POINT:読み取り F3:一項目終了 F8:一筆終了 F2:一点戻る )",
      "( F1:一点戻る F2:読み取り F3:一項目終了 F4:一筆終了 )",
      "( ﾃﾞｼﾞﾎﾞﾀﾝ:読み取り F7:一項目終了 F8:一筆終了 F9:一点戻る )",
      "( 灰色ﾎﾞﾀﾝ:読み取り 黒ﾎﾞﾀﾝ:一項目終了 F8:一筆終了 F9:一点戻る)",
  };
  const DigiDevice* d = FindDigiDevice(name);
  // The null test comes before Legend is read. The table's numbers run from 1 to 18, which keeps
  // the index within 0 to 17.
  return d ? QString::fromUtf8(legends[std::size_t(d->Legend - 1)]) : QString();
}

// Returns the writes in the order they are listed, each entry being one write, so joining or
// splitting entries changes how the device is addressed.
QList<QByteArray> DigiInitWrites(const DigiDevice& d, const QString& dispText) {
  const QByteArray cr("\r"), esc("\x1b");
  switch (d.Init) {
  case 'A': {
    QList<QByteArray> w;
    // left cuts a longer text and leftJustified fills a shorter one, so "ABC" goes out as ABC, 13
    // blanks and a carriage return. The 16 are characters counted before the conversion;
    // full-width text gives up to 32 bytes.
    if (!dispText.isEmpty()) w << toCp932(dispText.left(16).leftJustified(16, u' ')) + cr;
    // Written with or without a display text; without one it is the sole write, as for kind 'B'.
    return w << "_";
  }
  case 'B': return {"_"};
  // The first three writes end in a carriage return, while "R10" and the mode go out without one.
  case 'D': return {"N21" + cr, "O2" + cr, "HM100" + cr, "R10", d.InitMode};
  case 'E': return {"N20" + cr, "HM100" + cr, d.InitMode};
  case 'F': return {d.InitMode};
  case 'G': return {"C"};
  // The mode follows the escape character in the same write: "!1" gives the three bytes ESC, "!"
  // and "1".
  case 'H': return {esc + d.InitMode};
  case 'I': {
    QList<QByteArray> w{esc + "%^4" + cr, esc + "%JM100,0" + cr};
    // Mode "P" ends with "%P". The other mode in the table, "T", takes "%T" and one more write,
    // "%W10".
    if (d.InitMode == "P") return w << esc + "%P" + cr;
    return w << esc + "%T" + cr << esc + "%W10" + cr;
  }
  case 'J': return {QByteArray(1, '\x06')};
  // Kind 'C' has no case of its own and ends here: its devices get no initialisation write.
  default: return {};
  }
}
