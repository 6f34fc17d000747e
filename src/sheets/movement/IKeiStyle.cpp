/*
 * Holds one shared set of layout values for the movement calculation sheet and fills it from a
 * style file. The reader links each key to a field, then reads the file in one go. Because the set
 * outlives each read, a caller that needs a clean start must reset it first, as the text output
 * does.
 */
#include "sheets/movement/IKeiStyle.h"

#include "output/StyleFile.h"

// The set is created on the first call and the same object is returned from then on, so a
// reference taken earlier sees later reads.
IKeiStyle& IKeiStyleValues() {
  static IKeiStyle values;
  return values;
}

bool IKei_ReadPara(const QString& path, IKeiStyle& st) {
  // Legend lines are appended one by one, so without this a second read would add its legend to
  // the first.
  st.UNBIKOSTR.clear();
  StyleKeys keys;
  // Keys are tied to the fields of st. Two go through functions instead: SCALE parses its own
  // text, and UNBIKOSTR may occur several times, each occurrence adding a line.
  keys.add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("PAGECOPIES", st.PAGECOPIES)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("FONTNORMALSIZE", st.FONTNORMALSIZE)
      .add("FONTLARGESIZE", st.FONTLARGESIZE)
      .add("FONTSMALLESIZE", st.FONTSMALLESIZE)
      .add("SOKPERPAGE", st.SOKPERPAGE)
      .add("ONESKBLK", st.ONESKBLK)
      .add("SKBLKPERPAGE", st.SKBLKPERPAGE)
      .add("HYODAITOP", st.HYODAITOP)
      .add("MID3TOP", st.MID3TOP)
      .add("MIDLENGTH", st.MIDLENGTH)
      .add("ROSMEITOP", st.ROSMEITOP)
      .add("ROSMEILEFT", st.ROSMEILEFT)
      .add("ROSMEISTR", st.ROSMEISTR)
      .add("PAGELEFT", st.PAGELEFT)
      .add("PAGETOP", st.PAGETOP)
      .add("PAGESTR", st.PAGESTR)
      .add("PLSPLS", st.PLSPLS)
      .add("SOKMEILENGTH", st.SOKMEILENGTH)
      .add("SOKMEILEFT", st.SOKMEILEFT)
      .add("SOKMEISTR", st.SOKMEISTR)
      .add("SOKKYOLENGTH", st.SOKKYOLENGTH)
      .add("SOKKYOLEFT", st.SOKKYOLEFT)
      .add("SOKKYOSTR", st.SOKKYOSTR)
      .add("KIRILENGTH", st.KIRILENGTH)
      .add("KIRILEFT", st.KIRILEFT)
      .add("KIRISTR", st.KIRISTR)
      .add("MORILENGTH", st.MORILENGTH)
      .add("MORILEFT", st.MORILEFT)
      .add("MORISTR", st.MORISTR)
      .add("ZANDOLENGTH", st.ZANDOLENGTH)
      .add("ZANDOLEFT", st.ZANDOLEFT)
      .add("ZANDOSTR", st.ZANDOSTR)
      .add("FUSOKULENGTH", st.FUSOKULENGTH)
      .add("FUSOKULEFT", st.FUSOKULEFT)
      .add("FUSOKUSTR", st.FUSOKUSTR)
      .add("TENRYULENGTH", st.TENRYULENGTH)
      .add("TENRYULEFT", st.TENRYULEFT)
      .add("TENRYUSTR", st.TENRYUSTR)
      .add("ONEUNPANLENGTH", st.ONEUNPANLENGTH)
      .add("UNPANLEFT", st.UNPANLEFT)
      .add("UNPANSTR", st.UNPANSTR)
      .add("JUNMORILENGTH", st.JUNMORILENGTH)
      .add("JUNMORILEFT", st.JUNMORILEFT)
      .add("JUNMORISTR", st.JUNMORISTR)
      .add("SUTEDOLENGTH", st.SUTEDOLENGTH)
      .add("SUTEDOLEFT", st.SUTEDOLEFT)
      .add("SUTEDOSTR", st.SUTEDOSTR)
      .add("UNPANPERSOK", st.UNPANPERSOK)
      .add("UNBIKOLEFT", st.UNBIKOLEFT)
      .add("UNBIKOSTR", [&](const QString& v) { st.UNBIKOSTR << v; })
      .add("METERSTR", st.METERSTR)
      .add("SLDTOP", st.SLDTOP)
      .add("SLDLFT", st.SLDLFT)
      .add("SLDRGT", st.SLDRGT)
      .add("SLDTOP0", st.SLDTOP0)
      .add("SLDLFT0", st.SLDLFT0)
      .add("SYOKEISTR", st.SYOKEISTR)
      .add("GOUKEISTR", st.GOUKEISTR);
  // The result tells only about the reading; whether the values can lay out a page is for usable()
  // to say.
  return keys.read(path);
}
