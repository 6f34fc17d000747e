#include "entry/SystemSet.h"

#include "route/common/Cp932.h"
#include "route/common/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace {

struct Model {
  QString Name;
  std::optional<DigiStdSet> Std;
};

QString modelName(const QString& maker, const QString& model) {
  return maker + QString(13 - lenB(maker), u' ') + model;
}

// The models the list offers, in its order, after "なし".
const std::vector<Model>& models() {
  static const std::vector<Model> list = [] {
    const QString muto = QStringLiteral("武藤工業"), graph = QStringLiteral("グラフテック"),
                  seiko = QStringLiteral("ｾｲｺｰ電子工業"), tcc = QStringLiteral("ＴＣＣ"),
                  tamaya = QStringLiteral("ﾀﾏﾔ計測ｼｽﾃﾑ"), pentax = QStringLiteral("ＰＥＮＴＡＸ");
    auto m = [](const QString& maker, const char* model, std::optional<DigiStdSet> std = std::nullopt) {
      return Model{modelName(maker, QString::fromUtf8(model)), std};
    };
    auto s = [](const char* bps, const char* bit, const char* parity, const char* stop) {
      return DigiStdSet{QString::fromLatin1(bps), QString::fromLatin1(bit), QString::fromUtf8(parity),
                        QString::fromLatin1(stop)};
    };
    return std::vector<Model>{
        m(muto, "TXE-1600 標準設定", s("1200", "7", "偶数", "2")),
        m(muto, "TXE-1600 個別設定Ａ", s("2400", "7", "偶数", "2")),
        m(muto, "TX-1500"),
        m(muto, "TXE-500", s("4800", "7", "偶数", "2")),
        m(muto, "TXE-500 個別設定Ａ", s("4800", "7", "偶数", "2")),
        m(muto, "T-3"),
        m(muto, "T-3 SEIKO-I/O変換器"),
        m(muto, "CX-3000 数学座標系", s("2400", "7", "偶数", "1")),
        m(muto, "CX-3000 測量座標系", s("2400", "7", "偶数", "1")),
        m(muto, "XLC No.0 ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("9600", "8", "なし", "1")),
        m(muto, "ALC 1998年以前製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("9600", "8", "なし", "1")),
        m(muto, "ALC 1999年以降製造 ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("9600", "8", "なし", "1")),
        m(graph, "KD･KW 0.1mm ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("9600", "7", "なし", "2")),
        m(graph, "KD･KW 0.025mm ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("9600", "7", "なし", "2")),
        m(graph, "GP-GLﾌﾟﾛｯﾀ 0.025mm"),
        m(graph, "GP-GLﾌﾟﾛｯﾀ 0.01mm"),
        m(seiko, "DH ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("19200", "8", "なし", "1")),
        m(seiko, "DH DH7000ﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ", s("19200", "8", "なし", "1")),
        m(seiko, "DT ﾕﾆﾊﾞｰｻﾙﾊﾞｲﾅﾘ ﾎﾟｲﾝﾄﾓｰﾄﾞ"),
        m(QStringLiteral("ｶﾙｺﾝﾌﾟ"), "9100ﾌｫｰﾏｯﾄ1 ﾎﾟｲﾝﾄﾓｰﾄﾞ"),
        m(tcc, "CD-90B･V-900", s("4800", "7", "偶数", "2")),
        m(QStringLiteral("桜井"), "S-190", s("4800", "7", "偶数", "2")),
        m(QStringLiteral("凸版印刷"), "NCD-900α", s("4800", "8", "なし", "1")),
        m(tcc, "SD-90H", s("9600", "7", "偶数", "2")),
        m(tamaya, "PLANIX-12D"),
        m(tamaya, "PLANIX-5000"),
        m(tamaya, "PLANIX-α･β"),
        m(QStringLiteral("牛方商会"), "X-PLAN360i･c･cⅡ", s("1200", "8", "なし", "2")),
        m(pentax, "RD-1000 数学座標系", s("2400", "7", "偶数", "1")),
        m(pentax, "RD-1000 測量座標系", s("2400", "7", "偶数", "1")),
        m(QStringLiteral("ｱｲｻﾝﾃｸﾉﾛｼﾞｰ"), "AI-MIX･MIXPRO-600･AS-600"),
    };
  }();
  return list;
}

int indexIn(const QStringList& list, const QString& text) { return int(list.indexOf(text)); }

QString entry(int index, int sel) { return sel >= 0 ? SysCommList(index)[sel] : QString(); }

} // namespace

const QStringList& SysModelNames() {
  static const QStringList names = [] {
    QStringList l{QStringLiteral("なし")};
    for (const Model& m : models()) l << m.Name;
    return l;
  }();
  return names;
}

std::optional<DigiStdSet> SysStdSettings(const QString& model) {
  for (const Model& m : models())
    if (m.Name == model) return m.Std;
  return std::nullopt;
}

const QStringList& SysCommList(int index) {
  static const std::array<QStringList, 7> lists{
      SysModelNames(),
      QStringList{"COM1:", "COM2:", "COM3:", "COM4:"},
      QStringList{"19200", "9600", "4800", "2400", "1200", "600", "300"},
      QStringList{"7", "8"},
      QStringList{QStringLiteral("なし"), QStringLiteral("奇数"), QStringLiteral("偶数")},
      QStringList{"1", "1.5", "2"},
      QStringList{QStringLiteral("ﾊｰﾄﾞｳｪｱ"), QStringLiteral("Xon/Xoff")}};
  return lists[std::size_t(index)];
}

bool SysFontListed(const QString& family) {
  return !family.startsWith(u'@') && lenB(family) != family.size();
}

SysForm SysLoad(const ProgState& p) {
  SysForm f;
  f.Paths = {p.Datdir, p.Bakdir, p.Initdir, p.Scrdir, p.Txtdir, p.Dxfdir};
  f.Comm[0] = std::max(indexIn(SysCommList(0), p.DigiType), 0);
  f.Comm[1] = indexIn(SysCommList(1), p.DigiPort);
  f.Comm[2] = indexIn(SysCommList(2), QString::number(p.DigiBps));
  f.Comm[3] = indexIn(SysCommList(3), QString::number(p.DigiBit));
  f.Comm[4] = indexIn(SysCommList(4), p.DigiParity);
  f.Comm[5] = indexIn(SysCommList(5), QString::number(double(p.DigiStopBit)));
  f.Comm[6] = indexIn(SysCommList(6), p.DigiFlow);
  f.UsePlotter = p.UsePlotter != 0;
  f.PlotterName = p.PlotterName;
  f.FontName = p.PrnFontName;
  f.Kugiri = p.Datakugiri == 0 || p.Datakugiri == 1 ? p.Datakugiri : -1;
  f.Dquo = p.StrDquo == 0 || p.StrDquo == 1 ? p.StrDquo : -1;
  return f;
}

void SysMakeOutFolders(const SysForm& f) {
  for (const QString& path : {f.Paths[4], f.Paths[5]}) {
    if (path.trimmed().isEmpty() || QFileInfo(path).isDir() || QDir().mkdir(path)) continue;
    MsgBox(QStringLiteral("フォルダの作成に失敗しました\n\n") + path, MsgIcon::Exclamation, MsgButtons::Ok,
           QStringLiteral("QX-MOK 土量計算システム"));
  }
}

void SysStore(ProgState& p, const SysForm& f) {
  p.Datdir = f.Paths[0];
  p.Bakdir = f.Paths[1];
  p.Initdir = f.Paths[2];
  p.Scrdir = f.Paths[3];
  p.Txtdir = f.Paths[4];
  p.Dxfdir = f.Paths[5];
  if (f.Comm[0] >= 0) p.DigiType = entry(0, f.Comm[0]);
  if (f.Comm[1] >= 0) p.DigiPort = entry(1, f.Comm[1]);
  if (f.Comm[2] >= 0) p.DigiBps = Integer(entry(2, f.Comm[2]).toInt());
  if (f.Comm[3] >= 0) p.DigiBit = Integer(entry(3, f.Comm[3]).toInt());
  if (f.Comm[4] >= 0) p.DigiParity = entry(4, f.Comm[4]);
  if (f.Comm[5] >= 0) p.DigiStopBit = entry(5, f.Comm[5]).toFloat();
  if (f.Comm[6] >= 0) p.DigiFlow = entry(6, f.Comm[6]);
  if (f.Kugiri >= 0) p.Datakugiri = Integer(f.Kugiri);
  if (f.Dquo >= 0) p.StrDquo = Integer(f.Dquo);
  p.UsePlotter = f.UsePlotter ? -1 : 0;
  p.PlotterName = f.PlotterName;
  if (!f.FontName.isEmpty()) p.PrnFontName = f.FontName;
}
