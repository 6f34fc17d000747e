/*
 * Binds the key names of a style file to the fields of a value set and reads the file into them.
 * The default set is a single static object used by both the table and the class list, so what one
 * read leaves there is seen by the next unless the caller resets it. A caller that must not
 * disturb it passes a set of its own.
 */
#include "sheets/accumulation/DskStyle.h"

#include "output/StyleFile.h"

DskStyle& DskStyleValues() {
  static DskStyle values;
  return values;
}

bool DosekiReadParam(const QString& path, DskStyle& st) {
  // Kept because both fields are cleared before the file is opened, and a failed read has to put
  // them back.
  const Integer ume = st.UMEMODOSHI, plspls = st.PLSPLS;
  // A file without these two keys must not inherit the backfill columns or the name joining of the
  // style read before it.
  st.UMEMODOSHI = 0;
  st.PLSPLS = 0;
  StyleKeys keys;
  // Adding a key only ties it to its field; the values arrive in keys.read. FUSLENGTH and
  // FUSOLENGTH fill the same field, as do FUSOKUBAR and FUSOBAR, so a file may use either
  // spelling.
  keys.add("ORGPAPERSIZE", st.ORGPAPERSIZE)
      .add("ORGORIENT", st.ORGORIENT)
      .add("KUBPERPAGE", st.KUBPERPAGE)
      .add("SOKPERPAGE", st.SOKPERPAGE)
      .add("SCALE", [&](const QString& v) { st.SCALE.take(v); })
      .add("MIDL1", st.MIDL1)
      .add("MIDL2", st.MIDL2)
      .add("MIDL3", st.MIDL3)
      .add("MIDL4", st.MIDL4)
      .add("MIDL5", st.MIDL5)
      .add("MIDL6", st.MIDL6)
      .add("MIDL7", st.MIDL7)
      .add("SOKMEILENGTH", st.SOKMEILENGTH)
      .add("SOKKYOLENGTH", st.SOKKYOLENGTH)
      .add("SOKKYOLENGTH2", st.SOKKYOLENGTH2)
      .add("SOKKYOBAR", st.SOKKYOBAR)
      .add("SOKKYOBAR2", st.SOKKYOBAR2)
      .add("DORLENGTH", st.DORLENGTH)
      .add("DORLENGTH2", st.DORLENGTH2)
      .add("DORBAR", st.DORBAR)
      .add("DORBAR2", st.DORBAR2)
      .add("UMEMODOSHI", st.UMEMODOSHI)
      .add("UMELENGTH", st.UMELENGTH)
      .add("SASHILENGTH", st.SASHILENGTH)
      .add("RYULENGTH", st.RYULENGTH)
      .add("RYUBAR", st.RYUBAR)
      .add("ZANLENGTH", st.ZANLENGTH)
      .add("ZANBAR", st.ZANBAR)
      .add("FUSLENGTH", st.FUSOLENGTH)
      .add("FUSOKUBAR", st.FUSOBAR)
      .add("FUSOLENGTH", st.FUSOLENGTH)
      .add("FUSOBAR", st.FUSOBAR)
      .add("RUILENGTH",
           [&](const QString& v) {
             // The width goes through a float and back to text, so the field holds the number's
             // short form and not the file's spelling: 12.50 becomes 12.5.
             float w = 0;
             StyleToSingle(v, w);
             st.RUILENGTH = QString::number(w);
           })
      .add("RUIBAR", st.RUIBAR)
      .add("FONTLARGESIZE", st.FONTLARGESIZE)
      .add("FONTSMALLESIZE", st.FONTSMALLESIZE)
      .add("FONTNOMALSIZE", st.FONTNOMALSIZE)
      .add("KETAY", st.KETAY)
      .add("SLDTOP", st.SLDTOP)
      .add("SLDLFT", st.SLDLFT)
      .add("SLDRGT", st.SLDRGT)
      .add("SLDTOP0", st.SLDTOP0)
      .add("SLDLFT0", st.SLDLFT0)
      .add("PLSPLS", st.PLSPLS)
      .add("KLSTMID", st.KLSTMID)
      .add("KLSTMID_LFT", [&](const QString& v) { StyleToWholeNumber(v, st.KLSTMID_LFT); })
      .add("HSYUMID", st.HSYUMID)
      .add("HSYUMID_LFT", st.HSYUMID_LFT)
      .add("HSYU_LFT", st.HSYU_LFT)
      .add("KIRIKUB_MID", st.KIRIKUB_MID)
      .add("MORIKUB_MID", st.MORIKUB_MID)
      .add("KUB_MID_LFT", st.KUB_MID_LFT)
      .add("KUBNAME_MID", st.KUBNAME_MID)
      .add("KUBNAME_MID_LFT", st.KUBNAME_MID_LFT)
      .add("HOS_MID1", st.HOS_MID1)
      .add("HOS_MID2", st.HOS_MID2)
      .add("HOS_MID_LFT", st.HOS_MID_LFT)
      .add("KOUNAME1_ON", st.KOUNAME1_ON)
      .add("KOUNAME1_MID", st.KOUNAME1_MID)
      .add("KOUNAME1_LFT", st.KOUNAME1_LFT)
      .add("KOUNAME2_ON", st.KOUNAME2_ON)
      .add("KOUNAME2_MID", st.KOUNAME2_MID)
      .add("KOUNAME2_LFT", st.KOUNAME2_LFT)
      .add("SYUBETU_ON", st.SYUBETU_ON)
      .add("SYUBETU_MID", st.SYUBETU_MID)
      .add("SYUBETU_LFT", st.SYUBETU_LFT)
      .add("LCPPAGE", st.LCPPAGE);
  if (keys.read(path)) return true;
  st.UMEMODOSHI = ume;
  st.PLSPLS = plspls;
  return false;
}
