/*
 * Answers questions about a route by scanning the 1-based tables of the RosData passed in, which
 * it never changes itself. Station names go through SokName_Make, which the message text and the
 * search for the last automatic stake both call, while typed prefixes are compared in a trimmed,
 * upper-cased, narrowed form. Look-ups by sheet position share one mapping from sheet type to an
 * item's order field. The one state kept between calls is the sheet type of the printed item name,
 * so the result of a call without a type depends on earlier calls.
 */
#include "route/common/Lookups.h"

#include "route/common/Format.h"
#include "route/common/WaitSec.h"

#include <QHash>
#include <algorithm>

namespace {

// The sheet type remembered by GetKouPrnName.
Integer prnNameType = 0;

// The highest usable item index, since slot 0 is not counted: KOUCNT 5 with 4 slots gives 3. An
// empty table gives -1 before clamping and so 0, and a negative KOUCNT is raised to 0 because
// std::clamp needs its upper bound not below the lower.
Long itemCount(const RosData& ros) {
  return std::clamp<Long>(static_cast<Long>(ros.KouData.size()) - 1, 0, std::max<Long>(ros.KOUCNT, 0));
}

// Types without an order field, such as 0, 10 and 11, give nullopt, which equals no position in
// GetKouByPjun and counts as 0 in GetMaxPjun.
std::optional<Long> orderOf(const KouRec& k, Integer type) {
  if (type == -1) return k.YJUN;
  if (type >= 1 && type <= 9) return k.PJUN[type];
  if (type >= 12 && type <= 14) return k.IDOPJUN;
  return std::nullopt;
}

bool isNumberPartChar(QChar c) {
  return (c >= u'0' && c <= u'9') || c == u' ' || c == u'\u3000';
}

} // namespace

QString SokPlace(const RosData& ros, Long s) {
  // An index outside the table still gives a message, with the number alone.
  const SokRec* rec = s >= 0 && s < Long(ros.SokData.size()) ? &ros.SokData[std::size_t(s)] : nullptr;
  const QString name = rec ? VTrim(SokName_Make(ros, rec->NAME1, rec->NAME2)) : QString();
  // Both values go into one arg call, so a "%2" inside a station name is not taken for a
  // placeholder.
  return QStringLiteral("測点 %1(%2)").arg(name.isEmpty() ? name : name + u' ', QString::number(s));
}

QString NarrowText(const QString& text) {
  static const QHash<char16_t, char16_t> halfKana = [] {
    QHash<char16_t, char16_t> map;
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c) {
      const QChar half(c);
      // Unicode maps each half-width form to its full-width one, so the table is built by
      // inverting that.
      if (half.decompositionTag() == QChar::Narrow) map.insert(half.decomposition()[0].unicode(), c);
    }
    // The half-width sound marks decompose to the combining marks, so the free-standing ones need
    // entries of their own.
    map.insert(u'\u309B', u'\uFF9E');
    map.insert(u'\u309C', u'\uFF9F');
    return map;
  }();
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.decompositionTag() == QChar::Wide) {
      out += c.decomposition();
      continue;
    }
    if (const auto it = halfKana.constFind(c.unicode()); it != halfKana.cend()) {
      out += QChar(*it);
      continue;
    }
    const QString parts = c.decomposition();
    // A voiced kana splits into its base and a combining mark, both in the table. Requiring both
    // leaves other composed letters, such as an accented Latin one, as they are.
    if (c.decompositionTag() == QChar::Canonical && parts.size() == 2 &&
        halfKana.contains(parts[0].unicode()) && halfKana.contains(parts[1].unicode())) {
      out += QChar(halfKana.value(parts[0].unicode()));
      out += QChar(halfKana.value(parts[1].unicode()));
      continue;
    }
    out += c;
  }
  return out;
}

namespace {

QString matchForm(const QString& text) {
  return NarrowText(VTrim(text).toUpper());
}

} // namespace

QString SokName_Make(const RosData& ros, const QString& prefix, const QString& text) {
  Integer digits = 0;
  for (Integer i = 1; i <= ros.SKMCNT && i < static_cast<Long>(ros.SkmData.size()); ++i) {
    if (ros.SkmData[i].SNAME == prefix) {
      digits = ros.SkmData[i].KETA;
      break;
    }
  }
  const qsizetype split = std::find_if_not(text.begin(), text.end(), isNumberPartChar) - text.begin();
  const QStringView number = QStringView(text).first(split);
  const QStringView rest = QStringView(text).sliced(split);
  // An unregistered prefix, a KETA of 0 or text that starts with neither digit nor blank is joined
  // unpadded.
  if (digits == 0 || number.isEmpty()) return prefix + text;
  double value = 0;
  bool anyDigit = false;
  // Blanks between digits are skipped, so "1 2+5" gives the value 12 and the rest "+5".
  for (QChar c : number) {
    if (c >= u'0' && c <= u'9') {
      value = value * 10 + (c.unicode() - u'0');
      anyDigit = true;
    }
  }
  if (rest.isEmpty()) {
    // The number part must read as one number with blanks around it.
    const QStringView inner = number.trimmed();
    // all_of holds for an empty range, so anyDigit is what turns away text of blanks alone; "1 2"
    // fails on its inner blank. Both come back unpadded.
    const bool numeric = anyDigit && std::all_of(inner.begin(), inner.end(), [](QChar c) {
      return c >= u'0' && c <= u'9';
    });
    if (!numeric) return prefix + text;
  }
  return prefix + FormatNum(value, digits, 0) + rest.toString();
}

QString SkmNameMatch(const RosData& ros, const QString& text) {
  const QString typed = matchForm(text);
  for (Integer i = 1; i <= ros.SKMCNT && i < static_cast<Long>(ros.SkmData.size()); ++i) {
    const SkmRec& skm = ros.SkmData[i];
    // The first match decides even when its AUTOFIT is 0; later prefixes are not tried.
    if (matchForm(skm.SNAME) == typed) return skm.AUTOFIT != 0 ? skm.SNAME : text;
  }
  return text;
}

QString GetLastAutoSok(const RosData& ros, Long n) {
  if (ros.AUTOSKMIDX < 1 || ros.AUTOSKMIDX >= static_cast<Long>(ros.SkmData.size())) return QString();
  const QString autoName = ros.SkmData[ros.AUTOSKMIDX].SNAME.toUpper();
  // Starts below n and within both the count and the table: n = 9 with SOKCNT 3 starts at 3 at the
  // latest.
  const Long last = std::min<Long>({n - 1, ros.SOKCNT, static_cast<Long>(ros.SokData.size()) - 1});
  for (Long i = last; i >= 1; --i) {
    const SokRec& sok = ros.SokData[i];
    if (sok.NAME1.toUpper() == autoName) return SokName_Make(ros, sok.NAME1, sok.NAME2);
  }
  return QString();
}

bool IsPlusName(const QString& name) {
  for (QChar c : name) {
    // Only the ordinary blank is skipped, and an empty or blank name gives false.
    if (c != u' ') return c == u'+';
  }
  return false;
}

Long GetKouByYjun(const RosData& ros, Long n) {
  for (Long i = 1; i <= itemCount(ros); ++i) {
    if (ros.KouData[i].YJUN == n) return i;
  }
  return -1;
}

Long GetKouByPjun(const RosData& ros, Integer type, Long n) {
  for (Long i = 1; i <= itemCount(ros); ++i) {
    DoEvents();
    if (orderOf(ros.KouData[i], type) == n) return i;
  }
  return -1;
}

Long GetMaxPjun(const RosData& ros, Integer type) {
  Long most = 0;
  for (Long i = 1; i <= itemCount(ros); ++i) most = std::max(most, orderOf(ros.KouData[i], type).value_or(0));
  return most;
}

QString GetKouPrnName(const RosData& ros, Long item, std::optional<Integer> type) {
  // Stored before the item is checked, so a call with an invalid item still changes the type for
  // later ones.
  if (type) prnNameType = *type;
  Integer name1 = 0, name2 = 0, order = 0, gap = 0;
  const auto take = [&](const auto& prn) {
    name1 = prn.KOUNAME[1];
    name2 = prn.KOUNAME[2];
    order = prn.KOUNAMEOPT;
    gap = prn.KOUNAMESPACE;
  };
  switch (prnNameType) {
  case 1: take(ros.DAT_PRN); break;
  case 2: take(ros.DOR_PRN); break;
  case 3: take(ros.DRS_PRN); break;
  // Types 6 and 7 count only when passed in this very call; when merely remembered, they leave
  // both name flags 0 and the result is empty.
  case 6: if (type == 6) take(ros.ZLT_PRN); break;
  case 7: if (type == 7) take(ros.JSK_PRN); break;
  case 8: take(ros.JUDOR_PRN); break;
  default: break;
  }
  if (item < 1 || item >= static_cast<Long>(ros.KouData.size())) return QString();
  const KouRec& kou = ros.KouData[item];
  // With both names switched on, KOUNAMEOPT sets their order, and a value other than 1 or 2 prints
  // nothing.
  if (name1 != 0 && name2 != 0) {
    const QString blanks(std::max<int>(gap, 0), u' ');
    if (order == 1) return kou.KNAME + blanks + kou.KNAME2;
    if (order == 2) return kou.KNAME2 + blanks + kou.KNAME;
    return QString();
  }
  if (name1 != 0) return kou.KNAME;
  if (name2 != 0) return kou.KNAME2;
  return QString();
}

Integer GetSheetType(const QString& name) {
  static const QHash<QString, Integer> codes = {
      {QStringLiteral("面積・長さ"), -1},         {QStringLiteral("ﾃﾞｰﾀﾘｽﾄ"), 1},
      {QStringLiteral("土量計算表"), 2},          {QStringLiteral("土量集計表"), 3},
      {QStringLiteral("土積計算表"), 4},          {QStringLiteral("ﾏｽｶｰﾌﾞ"), 5},
      {QStringLiteral("座標ﾘｽﾄ"), 6},             {QStringLiteral("重心計算表"), 7},
      {QStringLiteral("重心土量計算表"), 8},      {QStringLiteral("横方向土量移動計算表"), 11},
      {QStringLiteral("移動計算表"), 12},         {QStringLiteral("移動集計表"), 13},
      {QStringLiteral("移動ﾏｽｶｰﾌﾞ"), 14},
  };
  // The name must match character for character, half-width katakana included. The result -1 can
  // also mean the area and length sheet, so it does not prove the name unknown.
  return codes.value(name, -1);
}

Integer GetMenbaType(const RosData& ros) {
  if (ros.MENBA == 0) return 1;
  if (ros.MENBA == 1) return 2;
  return 0;
}

Integer IsMenba(const RosData& ros, Integer side) {
  const Integer menba = GetMenbaType(ros);
  // The test for 0 keeps side 0 from matching when MENBA names no side.
  return menba != 0 && side == menba ? -1 : 0;
}

QString GetKbType() {
  return QStringLiteral("AT");
}
