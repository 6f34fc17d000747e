/*
 * Fills a DrsStyle from a style file by tying each key name to its field. Without a style argument
 * the caller works on one shared set of values that lasts for the whole program.
 */
#include "volume/summary/DrsStyle.h"

#include "output/StyleFile.h"

DrsStyle& DrsStyleValues() {
  static DrsStyle values;
  return values;
}

bool Drs_ReadPara(const QString& path, DrsStyle& st) {
  // Reset before reading, so a file without these keys does not inherit them from the file before.
  st.KOUSHUPP = 3;
  st.FONTEXSIZE = 0;
  st.YOKOSEN = 0;
  StyleKeys keys;
  keys.add("CALCNO", st.CALCNO)
      .add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("KOUPERPAGE", st.KOUPERPAGE)
      .add("KOUSHUPP", st.KOUSHUPP)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("MIDL1", st.MIDL1)
      .add("MIDL2", st.MIDL2)
      .add("MIDL3", st.MIDL3)
      .add("YOKOSEN", st.YOKOSEN)
      .add("KOUMEILENGTH", st.KOUMEILENGTH)
      .add("DORLENGTH", st.DORLENGTH)
      .add("DORBAR", st.DORBAR)
      .add("FONTLARGESIZE", st.FONTLARGESIZE)
      .add("FONTNOMALSIZE", st.FONTNOMALSIZE)
      .add("FONTSMALLESIZE", st.FONTSMALLESIZE)
      .add("FONTEXSIZE", st.FONTEXSIZE)
      .add("KETAY", st.KETAY)
      .add("SLDLFT", st.SLDLFT)
      .add("SLDRGT", st.SLDRGT)
      .add("SLDTOP", st.SLDTOP)
      .add("SLDLFT0", st.SLDLFT0)
      .add("SLDTOP0", st.SLDTOP0);
  if (!keys.read(path)) return false;
  // Must wait for the read: with FONTNOMALSIZE 9 and no FONTEXSIZE the result is 9.
  if (st.FONTEXSIZE == 0) st.FONTEXSIZE = st.FONTNOMALSIZE;
  return true;
}
