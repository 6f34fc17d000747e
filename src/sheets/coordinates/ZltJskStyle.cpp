/*
 * Keeps one set of style values for the program run and fills a set from a style file, key by key.
 */
#include "sheets/coordinates/ZltJskStyle.h"

#include "output/StyleFile.h"

// The set is created on the first call and each call returns the same object, so a reference held
// by one sheet sees what the other reads later.
ZltJskStyle& ZltJskStyleValues() {
  static ZltJskStyle values;
  return values;
}

bool ZltJsk_ReadPara(const QString& path, ZltJskStyle& st) {
  StyleKeys keys;
  // Each key is tied to a field of st, which is filled during read; SCALE goes through take
  // because one text sets several values. Callers that want no leftovers pass a fresh set.
  keys.add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("DANPERPAGE", st.DANPERPAGE)
      .add("TENPERPAGE", st.TENPERPAGE)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("KONOLENGTH", st.KONOLENGTH)
      .add("TENNOLENGTH", st.TENNOLENGTH)
      .add("TENXLENGTH", st.TENXLENGTH)
      .add("TENYLENGTH", st.TENYLENGTH)
      .add("SOKMEILENGTH", st.SOKMEILENGTH)
      .add("KOUNOLENGTH", st.KOUNOLENGTH)
      .add("KOUMEILENGTH", st.KOUMEILENGTH)
      .add("MENLENGTH", st.MENLENGTH)
      .add("JUSINLLENGTH", st.JUSINLLENGTH)
      .add("JUSINPLENGTH", st.JUSINPLENGTH)
      .add("FONTNOMALSIZE", st.FONTNOMALSIZE)
      .add("SOKMEI_MID", st.SOKMEI_MID)
      .add("KOUNO_MID", st.KOUNO_MID)
      .add("KOUMEI_MID", st.KOUMEI_MID)
      .add("MENCHO_MID", st.MENCHO_MID)
      .add("JUSINP_MID", st.JUSINP_MID)
      .add("JUSINL_MID", st.JUSINL_MID)
      .add("KOUNO_ON", st.KOUNO_ON);
  return keys.read(path);
}
