/*
 * Holds the one shared set of data list style values and fills a set from a style file by key. The
 * reader does not check the values; callers test the counts and the scale before they draw.
 */
#include "volume/data_list/DatStyle.h"

#include "output/StyleFile.h"

// Made on the first call and kept to the end of the program, so references to it stay valid; a
// print clears it by assigning a new DatStyle.
DatStyle& DatStyleValues() {
  static DatStyle values;
  return values;
}

bool Dat_ReadPara(const QString& path, DatStyle& st) {
  // A key the file lacks leaves its field as it was, so a caller that needs defaults passes a
  // fresh DatStyle. SOKKYOBAR is accepted and its value dropped.
  StyleKeys keys;
  keys.add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("KOUPERPAGE", st.KOUPERPAGE)
      .add("SOKPERPAGE", st.SOKPERPAGE)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("MIDL1", st.MIDL1)
      .add("MIDL2", st.MIDL2)
      .add("MIDL3", st.MIDL3)
      .add("MIDL4", st.MIDL4)
      .add("MIDL5", st.MIDL5)
      .add("MIDL6", st.MIDL6)
      .add("SOKCNTLENGTH", st.SOKCNTLENGTH)
      .add("SOKMEILENGTH", st.SOKMEILENGTH)
      .add("SOKKYOLENGTH", st.SOKKYOLENGTH)
      .add("SOKKYOBAR", [](const QString&) {})
      .add("KOULENGTH", st.KOULENGTH)
      .add("KOUMEILENGTH", st.KOUMEILENGTH)
      .add("MENLENGTH", st.MENLENGTH)
      .add("MENBAR", st.MENBAR)
      .add("FONTLARGESIZE", st.FONTLARGESIZE)
      .add("FONTSMALLESIZE", st.FONTSMALLESIZE)
      .add("FONTNOMALSIZE", st.FONTNOMALSIZE)
      .add("SLDTOP", st.SLDTOP)
      .add("SLDLFT", st.SLDLFT)
      .add("SLDRGT", st.SLDRGT)
      .add("PLSPLS", st.PLSPLS)
      .add("SLDDOWN", st.SLDDOWN)
      .add("SPHEIGHT", st.SPHEIGHT)
      .add("SPWIDTH", st.SPWIDTH)
      .add("LINE1STYLE", st.LINE1STYLE)
      .add("LINE1WIDTH", st.LINE1WIDTH)
      .add("LINE2STYLE", st.LINE2STYLE)
      .add("LINE2WIDTH", st.LINE2WIDTH)
      .add("SOKUMEIMID", st.SOKUMEIMID)
      .add("KOUMEIMID", st.KOUMEIMID)
      .add("KETAY", st.KETAY);
  return keys.read(path);
}
