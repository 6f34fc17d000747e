#pragma once
// A data set of the earlier PC version, built byte by byte: three routes in ROSPARA.INI,
// their lines of Item.Tbl, their item records of RosStr.Tbl, station blocks of 4 records in
// Sc.Tbl (ten blocks, so B = 4) and value blocks of 51 doubles in Si.Tbl.
#include "route/PcData.h"
#include "route/common/Cp932.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace pcfixture {

inline constexpr int kScBlock = 4;

// One record of a table: a 16-bit little-endian byte count, the text, zero padding.
inline QByteArray record(const QByteArray& text, int size, int count = -1) {
  QByteArray out(2, '\0');
  qToLittleEndian<quint16>(quint16(count < 0 ? text.size() : count), out.data());
  out += text;
  out.resize(size, '\0');
  return out;
}

inline QByteArray record(const QString& text, int size) { return record(toCp932(text), size); }

inline QByteArray doubleBytes(double v) {
  quint64 bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  QByteArray out(8, '\0');
  qToLittleEndian(bits, out.data());
  return out;
}

// What differs between the routes of the fixture.
struct Route {
  QString name;
  int stations = 0;
  int classRates = 1; // value 22
  int plot = 99;      // value 39
  QString firstClass = QStringLiteral("1/1.2 切土Ａ");
  QString digits = QStringLiteral("2,3,1,2,3"); // values 8-12: SOKKETA to ZAKETA
};

// The fifteen lines of one route block.
inline QString rosParaBlock(const Route& r) {
  QString s = QStringLiteral("%1,2,1,7,2,0,\"20.000\",%2,5,6,200,50.5,\"%3  \",0,2,\"x\",1\r\n")
                  .arg(r.stations)
                  .arg(r.digits, r.name);
  s += QStringLiteral("%1,0,0,\"\",0\r\n").arg(r.classRates);
  s += QStringLiteral("\"%1\"\r\n").arg(r.firstClass);
  for (int c = 2; c <= 12; ++c)
    s += QStringLiteral("\"%1 %2%3\"\r\n").arg(QStringLiteral("0.9"), -5).arg(QString::fromUtf16(c <= 6 ? u"切" : u"盛")).arg(c);
  s += QStringLiteral("%1,0\r\n").arg(r.plot);
  return s;
}

// Item order of item i of route r, as Item.Tbl holds it.
inline int itemOrder(int r, int i) { return (i + r) % 60; }

inline QByteArray itemLine(int r) {
  QStringList values;
  for (int i = 1; i <= kPcItemCount; ++i) values << QStringLiteral("%1").arg(itemOrder(r, i), 2);
  return (values.join(u',') + QStringLiteral("\r\n")).toLatin1();
}

// Item name text of item i of route r.
inline QString itemText(int r, int i) {
  static const char16_t* first[] = {u"切土", u"盛土", u"法長", u"敷幅", u"控除"};
  if (i <= 5) return QString::fromUtf16(first[i - 1]) + QString::number(r);
  return QStringLiteral("切項目%1  ").arg(i);
}

// Value of item j in value block k.
inline double siValue(int k, int j) { return k * 1000 + j + 0.125; }

// A Sc.Tbl record text: name in 8 characters, distance in 7, value block number.
inline QString scText(const QString& name, const QString& distance, int block) {
  return QStringLiteral("%1%2%3").arg(name, -8).arg(distance, 7).arg(block);
}

struct Set {
  std::vector<Route> routes;
  std::vector<std::vector<QString>> stations; // Sc.Tbl texts per route
  QByteArray rosPara, item, rosStr, sc, si;

  // Builds the five files from routes and stations, with `blocks` value blocks in Si.Tbl.
  void build(int blocks) {
    rosPara.clear();
    item.clear();
    rosStr.clear();
    sc.clear();
    si.clear();
    for (std::size_t r = 0; r < routes.size(); ++r) {
      rosPara += toCp932(rosParaBlock(routes[r]));
      item += itemLine(int(r + 1));
      for (int i = 1; i <= kPcItemCount; ++i) rosStr += record(itemText(int(r + 1), i), 32);
    }
    for (int r = 0; r < kPcRouteCount; ++r)
      for (int i = 0; i < kScBlock; ++i) {
        const bool used = std::size_t(r) < stations.size() && std::size_t(i) < stations[r].size();
        sc += record(used ? stations[r][i] : QString(), 21);
      }
    for (int k = 1; k <= blocks; ++k)
      for (int j = 1; j <= kPcItemCount; ++j) si += doubleBytes(siValue(k, j));
  }

  PcDataFiles files() const { return PcDataFiles{rosPara, item, rosStr, sc, si}; }

  // Writes the set into a folder; returns the path of its ROSPARA.INI.
  QString writeTo(const QString& dir) const {
    const std::pair<const char*, const QByteArray*> all[] = {
        {"ROSPARA.INI", &rosPara}, {"Item.Tbl", &item}, {"RosStr.Tbl", &rosStr}, {"Sc.Tbl", &sc}, {"Si.Tbl", &si}};
    for (const auto& [name, bytes] : all) {
      QFile f(QDir(dir).filePath(QString::fromLatin1(name)));
      if (f.open(QIODevice::WriteOnly)) f.write(*bytes);
    }
    return QDir(dir).filePath(QStringLiteral("ROSPARA.INI"));
  }
};

// Three routes; route 2 has the stations NO.0, +20.5 and NO.1 with value blocks 2, 3, 1.
inline Set standardSet() {
  Set set;
  set.routes = {{QStringLiteral("路線Ａ"), 1}, {QStringLiteral("第二路線"), 3}, {QStringLiteral("路線Ｃ"), 0}};
  set.stations = {{scText(QStringLiteral("BP"), QStringLiteral("0"), 1)},
                  {scText(QStringLiteral("NO.0"), QStringLiteral("  0.000"), 2),
                   scText(QStringLiteral("+20.5"), QStringLiteral(" 20.500"), 3),
                   scText(QStringLiteral("NO.1"), QStringLiteral("  0.000"), 1)}};
  set.build(3);
  return set;
}

} // namespace pcfixture
