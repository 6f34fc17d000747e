/*
 * Holds the one shared set of sheet-style values and fills it from a style file. The reader works
 * on a copy of the caller's values, binds each key to a field of that copy, and assigns the copy
 * back once the file has been read. A failed read therefore leaves the caller's values as they
 * were.
 */
#include "sheets/centroid/JdorStyle.h"

#include "output/StyleFile.h"

JdorStyle& JdorStyleValues() {
  static JdorStyle values;
  return values;
}

bool Jdor_ReadPara(const QString& path, JdorStyle& st) {
  // Starting from the present values is what makes a key missing from the file keep its earlier
  // value.
  JdorStyle read = st;
  read.PLSPLS = 0;
  read.PAGETP = 0;
  // The marker -999 shows after the read whether SLDTOP1 was given.
  read.SLDTOP1 = -999;
  StyleKeys keys;
  keys.add("PAGETP", read.PAGETP)
      .add("ORGPAPERSIZE", read.ORGPAPERSIZE)
      .add("ORGORIENT", read.ORGORIENT)
      .add("KOUPERPAGE", read.KOUPERPAGE)
      .add("SOKPERPAGE", read.SOKPERPAGE)
      .add("SCALE", [&](const QString& v) { read.SCALE.take(v); })
      .add("MIDL1", read.MIDL1)
      .add("MIDL2", read.MIDL2)
      .add("MIDL3", read.MIDL3)
      .add("MIDL4", read.MIDL4)
      .add("SOKMEILENGTH", read.SOKMEILENGTH)
      .add("KYOLENGTH", read.KYOLENGTH)
      .add("RLENGTH", read.RLENGTH)
      .add("XLENGTH", read.XLENGTH)
      .add("RDLENGTH", read.RDLENGTH)
      .add("CENJULENGTH", read.CENJULENGTH)
      .add("ZUSILENGTH", read.ZUSILENGTH)
      .add("HEIKYOLENGTH", read.HEIKYOLENGTH)
      .add("DANLENGTH", read.DANLENGTH)
      .add("HEIDANLENGTH", read.HEIDANLENGTH)
      .add("RISSEKILENGTH", read.RISSEKILENGTH)
      .add("FONTLARGESIZE", read.FONTLARGESIZE)
      .add("SOKMEI_MID", read.SOKMEI_MID)
      .add("TANKYO_MID", read.TANKYO_MID)
      .add("HEIKYO_MID", read.HEIKYO_MID)
      .add("DANMEN_MID", read.DANMEN_MID)
      .add("HEIKIN_MID", read.HEIKIN_MID)
      .add("RISSEKI_MID", read.RISSEKI_MID)
      .add("NORINAGA_MID", read.NORINAGA_MID)
      .add("SHIKIHABA_MID", read.SHIKIHABA_MID)
      .add("FONTSMALLESIZE", read.FONTSMALLESIZE)
      .add("FONTNOMALSIZE", read.FONTNOMALSIZE)
      .add("KETAY", read.KETAY)
      .add("SLDTOP", read.SLDTOP)
      .add("SLDLFT", read.SLDLFT)
      .add("SLDRGT", read.SLDRGT)
      .add("SLDTOP0", read.SLDTOP0)
      .add("SLDLFT0", read.SLDLFT0)
      .add("SLDTOP1", read.SLDTOP1)
      .add("SLDTOP2", read.SLDTOP2)
      .add("PLSPLS", read.PLSPLS);
  if (!keys.read(path)) return false;
  // This has to follow the read, because SLDTOP may itself come from the file: with SLDTOP=12 and
  // no SLDTOP1 key, SLDTOP1 becomes 12.
  if (read.SLDTOP1 == -999) read.SLDTOP1 = read.SLDTOP;
  st = read;
  return true;
}
