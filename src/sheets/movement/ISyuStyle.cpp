/*
 * Binds the keys of a movement summary style file to the fields of an ISyuStyle and fills them in
 * one read. The caller passes the struct to fill or, by default, works on the one instance shared
 * across the program. ISyu_TxtOut shows the order of calls: reset the shared values, read the
 * file, then check both the read result and usable() before laying anything out.
 */
#include "sheets/movement/ISyuStyle.h"

#include "output/StyleFile.h"

ISyuStyle& ISyuStyleValues() {
  // Built on the first call; what a read leaves here is seen by later callers that use the default
  // argument.
  static ISyuStyle values;
  return values;
}

namespace {

// The keys stem + LEFT, TOP, STR and, with a length, LENGTH; the label of UNGOU is UNGOUDSTR.
void addLine(StyleKeys& keys, const QString& stem, ISyuLine& line, bool length = true, const QString& str = QStringLiteral("STR")) {
  keys.add(stem + QStringLiteral("LEFT"), line.LEFT).add(stem + QStringLiteral("TOP"), line.TOP).add(stem + str, line.STR);
  if (length) keys.add(stem + QStringLiteral("LENGTH"), line.LENGTH);
}

} // namespace

bool ISyu_ReadPara(const QString& path, ISyuStyle& st) {
  StyleKeys keys;
  // Plain values are bound straight to their field, while SCALE goes through a callback because
  // SheetScale takes in the raw text itself.
  keys.add("FONTNORMALSIZE", st.FONTNORMALSIZE)
      .add("FONTLARGESIZE", st.FONTLARGESIZE)
      .add("FONTRIPPOUSIZE", st.FONTRIPPOUSIZE)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("HYODAILEFT", st.HYODAILEFT)
      .add("HYODAITOP", st.HYODAITOP)
      .add("HYODAILENGTH", st.HYODAILENGTH)
      .add("UNDOTOP1", st.UNDOTOP1)
      .add("UNDOTOP", st.UNDOTOP)
      .add("UNDOPERPAGE1", st.UNDOPERPAGE1)
      .add("UNDOPERPAGE", st.UNDOPERPAGE)
      .add("METERSTR", st.METERSTR)
      .add("METERRSTR", st.METERRSTR)
      .add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("PAGECOPIES", st.PAGECOPIES)
      .add("PLSPLS", st.PLSPLS)
      .add("SOKMEILENGTH", st.SOKMEILENGTH)
      .add("SLDTOP", st.SLDTOP)
      .add("SLDLFT", st.SLDLFT)
      .add("SLDRGT", st.SLDRGT)
      .add("SLDTOP0", st.SLDTOP0)
      .add("SLDLFT0", st.SLDLFT0);
  // SOKMEILENGTH is already bound above to a field of its own, so false keeps the same key from
  // being bound again to SOKMEI.LENGTH, which stays untouched.
  addLine(keys, QStringLiteral("ROSMEI"), st.ROSMEI, false);
  addLine(keys, QStringLiteral("SOKMEI"), st.SOKMEI, false);
  addLine(keys, QStringLiteral("TUIKYO"), st.TUIKYO);
  addLine(keys, QStringLiteral("NOKUI"), st.NOKUI);
  addLine(keys, QStringLiteral("KIRIG"), st.KIRIG);
  addLine(keys, QStringLiteral("MORIG"), st.MORIG);
  addLine(keys, QStringLiteral("TENRYU"), st.TENRYU);
  addLine(keys, QStringLiteral("JUNMORI"), st.JUNMORI);
  addLine(keys, QStringLiteral("SUTEDO"), st.SUTEDO);
  addLine(keys, QStringLiteral("UNDOM1"), st.UNDOM1, false);
  addLine(keys, QStringLiteral("UNDOMK"), st.UNDOMK);
  addLine(keys, QStringLiteral("UNDOMD"), st.UNDOMD);
  addLine(keys, QStringLiteral("UNGOU"), st.UNGOU, true, QStringLiteral("DSTR"));
  addLine(keys, QStringLiteral("KYODOG"), st.KYODOG);
  addLine(keys, QStringLiteral("HEIUN"), st.HEIUN);
  return keys.read(path);
}
