/*
 * Holds the style of the movement mass curve, fills it from a style file and passes part of it on
 * to the balance-line blocks. IMcv_ReadPara binds the keys to fields or functions and then reads
 * the file once, so the bound targets must outlive the read.
 */
#include "sheets/movement/IMcvStyle.h"

#include "output/DxfWriter.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"

namespace {

bool dxfMode() { return Prog().PrnDest == u"DXF"; }

// A paper key: the DXF writer's paper in DXF mode, otherwise ignored.
std::function<void(const QString&)> paperKey(double& dxfPaper) {
  // The mode is tested while the file is read, not when the key is added.
  return [&dxfPaper](const QString& v) {
    if (dxfMode()) StyleToDouble(v, dxfPaper);
  };
}

} // namespace

IMcvStyleRec& IMcvStyle() {
  static IMcvStyleRec values;
  return values;
}

Integer IMcv_ReadPara(const QString& path) {
  IMcvStyleRec& s = IMcvStyle();
  DxfState& dxf = Dxf();
  // The DEVICE key can change this while the file is read.
  Integer result = -1;
  StyleKeys keys;
  keys.add("STYLENAME", s.STYLENAME)
      .add("DEVICE", McvDeviceKey(s.STYLENAME, result))
      .add("PAPERNAME", s.PAPERNAME)
      .add("PAPERHEIGHT", paperKey(dxf.DxfPaperH))
      .add("PAPERWIDTH", paperKey(dxf.DxfPaperW))
      .add("PLOTWIDTH", [](const QString& v) { StyleToInteger(v, Ros().IDO_PRN.PLOTWIDTH); })
      .add("SCALE", s.SCALE)
      .add("SOKMEIMID", s.SOKMEIMID)
      .add("SOKKYOMID2", s.SOKKYOMID2)
      .add("RUIKAMID", s.RUIKAMID)
      .add("XLMAR", s.XLMAR)
      .add("XWIDTH", s.XWIDTH)
      .add("XTMAR", s.XTMAR)
      .add("XSTRT", s.XSTRT)
      .add("XSTRM", s.XSTRM)
      .add("XEDAT1", s.XEDAT1)
      .add("XEDAT2", s.XEDAT2)
      .add("XEDAT3", s.XEDAT3)
      .add("MATERSTR", s.MATERSTR)
      .add("XHEIGHT", s.XHEIGHT);
  McvAddSizeKeys(keys, s);
  McvAddCommonKeys(keys, s);
  if (!keys.read(path)) return 0;
  // Worked out after the read because it needs the final layout values: a paper height of 297 with
  // 20 + 200 + 10 gives 67.
  if (dxfMode()) Prn().DxfOriginY = dxf.DxfPaperH - (s.XLMAR + s.XWIDTH + s.PRMAR);
  return result;
}

HeikouBlockStyle IMcvBlockStyle(const IMcvStyleRec& s, float orgX, float orgY, float fontRate) {
  // A copy, so XSTRT can move on in it without touching the style record.
  HeikouBlockStyle b;
  b.XTMAR = s.XTMAR;
  b.XWIDTH = s.XWIDTH;
  b.XSTRT = s.XSTRT;
  b.XSTRM = s.XSTRM;
  b.XEDAT1 = s.XEDAT1;
  b.XEDAT2 = s.XEDAT2;
  b.XEDAT3 = s.XEDAT3;
  b.MATERSTR = s.MATERSTR;
  b.FONTSMALLESIZE = s.FONTSMALLESIZE;
  b.FONTNOMALSIZE = s.FONTNOMALSIZE;
  b.IMcvOrgX = orgX;
  b.IMcvOrgY = orgY;
  b.IMcvFontRate = fontRate;
  return b;
}
