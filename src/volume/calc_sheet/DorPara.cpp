/*
 * Reads the style file's keys into the one shared DorPara that the printed layouts start from.
 * CALCNO and FormNo of the shared values choose the key suffix, so they must be set before
 * Dor_ReadPara is called. A reading works on a copy and replaces the shared values only once the
 * file was read. Dor_StylePara borrows the same path for another layout and then puts the shared
 * values back.
 */
#include "volume/calc_sheet/DorPara.h"

#include "output/StyleFile.h"

namespace {

constexpr float kNoSldTop1 = -999; // marks a file without SLDTOP1

// CALCNO 5 with KEIHOU 2 reads KOUPERPAGE2; CALCNO 20 with FormNo 14 reads KOUPERPAGE14. CALCNO 10
// to 19 reads the bare key.
QString suffix(const RosData& ros, const DorPara& p) {
  if (p.CALCNO >= 0 && p.CALCNO <= 9) return QString::number(ros.KEIHOU);
  if (p.CALCNO >= 20 && p.CALCNO <= 29) return QStringLiteral("%1").arg(p.FormNo, 2, 10, QChar(u'0'));
  return {};
}

} // namespace

DorPara& DorParams() {
  static DorPara para;
  return para;
}

Integer Dor_ReadPara(const RosData& ros, const QString& path) {
  DorPara& p = DorParams();
  DorPara read = p; // the file's values land here and count only when it could be opened
  // These two do not carry over from an earlier file: without its key, PLSPLS falls back to 0 and
  // SLDTOP1 to SLDTOP.
  read.PLSPLS = 0;
  read.SLDTOP1 = kNoSldTop1;
  const QString x = suffix(ros, p);
  StyleKeys keys;
  keys.add(QStringLiteral("ORGPAPERSIZE"), read.ORGPAPERSIZE)
      .add(QStringLiteral("ORGORIENT"), read.ORGORIENT)
      .add(QStringLiteral("KOUPERPAGE") + x, read.KOUPERPAGE)
      .add(QStringLiteral("SOKPERPAGE"), read.SOKPERPAGE)
      .add(QStringLiteral("SCALE"), [&read](const QString& value) {
        // Fields beyond the fourth are ignored; with fewer, the remaining extents keep their
        // earlier values.
        const QStringList fields = StyleSplitCsv(value);
        for (int i = 0; i < 4 && i < fields.size(); ++i) StyleToSingle(fields[i], read.SCALE[i]);
      })
      .add(QStringLiteral("MIDL1"), read.MIDL1)
      .add(QStringLiteral("MIDL2"), read.MIDL2)
      .add(QStringLiteral("MIDL3"), read.MIDL3)
      .add(QStringLiteral("MIDL4"), read.MIDL4)
      .add(QStringLiteral("MIDL5"), read.MIDL5)
      .add(QStringLiteral("SOKMEILENGTH") + x, read.SOKMEILENGTH)
      .add(QStringLiteral("SOKKYOLENGTH") + x, read.SOKKYOLENGTH)
      .add(QStringLiteral("SOKKYOLENB") + x, read.SOKKYOLENB)
      .add(QStringLiteral("SOKKYOBAR") + x, read.SOKKYOBAR)
      .add(QStringLiteral("DANLENGTH") + x, read.DANLENGTH)
      .add(QStringLiteral("DANLENB") + x, read.DANLENB)
      .add(QStringLiteral("DANBAR") + x, read.DANBAR)
      .add(QStringLiteral("BLANK") + x, read.BLANK)
      .add(QStringLiteral("HEILENGTH") + x, read.HEILENGTH)
      .add(QStringLiteral("HEILENB") + x, read.HEILENB)
      .add(QStringLiteral("HEIBAR") + x, read.HEIBAR)
      .add(QStringLiteral("DORLENGTH") + x, read.DORLENGTH)
      .add(QStringLiteral("DORLENB") + x, read.DORLENB)
      .add(QStringLiteral("DORBAR") + x, read.DORBAR)
      .add(QStringLiteral("BIKOLENGTH") + x, read.BIKOLENGTH)
      .add(QStringLiteral("FONTLARGESIZE"), read.FONTLARGESIZE)
      .add(QStringLiteral("FONTSMALLESIZE"), read.FONTSMALLESIZE)
      .add(QStringLiteral("FONTNOMALSIZE"), read.FONTNOMALSIZE)
      .add(QStringLiteral("KETAY"), read.KETAY)
      .add(QStringLiteral("TOPMAR2"), read.TOPMAR2)
      .add(QStringLiteral("SLDTOP"), read.SLDTOP)
      .add(QStringLiteral("SLDLFT"), read.SLDLFT)
      .add(QStringLiteral("SLDRGT"), read.SLDRGT)
      .add(QStringLiteral("SLDTOP0"), read.SLDTOP0)
      .add(QStringLiteral("SLDLFT0"), read.SLDLFT0)
      .add(QStringLiteral("SLDTOP1"), read.SLDTOP1)
      .add(QStringLiteral("PLSPLS"), read.PLSPLS);
  if (!keys.read(path)) return 0;
  if (read.SLDTOP1 == kNoSldTop1) read.SLDTOP1 = read.SLDTOP;
  p = read;
  return -1;
}

std::optional<DorPara> Dor_StylePara(const RosData& ros, const QString& path, Integer calcNo, Integer formNo) {
  DorPara& run = DorParams();
  const DorPara kept = run;
  run.CALCNO = calcNo;
  run.FormNo = formNo;
  const bool read = Dor_ReadPara(ros, path) == -1;
  // Copied before the restore, so the result carries calcNo and formNo; the ruled layout later
  // reads CALCNO from it.
  const DorPara p = run;
  // Restored after a failed reading too, since CALCNO and FormNo were changed before it.
  run = kept;
  if (!read) return std::nullopt;
  return p;
}
