/*
 * Reads the mass curve's style file by binding each key to a field or a small handler and then
 * letting StyleKeys go through the file. McvReadParam fills the lasting values of the output run
 * and passes paper and text heights to the DXF writer, while Plot_ReadPara fills a copy the caller
 * owns; both bind the same layout keys. McvDerive belongs after a read, because the file's own
 * DHEIGHT and DWIDTH would otherwise overwrite the derived ones.
 */
#include "sheets/masscurve/McvStyle.h"

#include "output/DxfWriter.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/common/Dialogs.h"
#include "route/common/Files.h"
#include "route/common/Format.h"
#include "volume/VolDoc.h"

#include <algorithm>
#include <cmath>

namespace {

bool dxfMode() { return Prog().PrnDest == u"DXF"; }

} // namespace

// The bindings refer to the fields of s, so s must outlive the reading of keys.
void McvAddCommonKeys(StyleKeys& keys, McvStyle& s) {
  keys.add("ORGPAPERSIZE", s.ORGPAPERSIZE)
      .add("ORGORIENT", s.ORGORIENT)
      .add("TLMAR", s.TLMAR)
      .add("TTMAR", s.TTMAR)
      .add("THEIGHT", s.THEIGHT)
      .add("TWIDTH", s.TWIDTH)
      .add("SOKMEILENGTH", s.SOKMEILENGTH)
      .add("SOKKYOLENGTH2", s.SOKKYOLENGTH2)
      .add("RUILENGTH", s.RUILENGTH)
      .add("MIDL1", s.MIDL1)
      .add("PLMAR", s.PLMAR)
      .add("PTMAR", s.PTMAR)
      .add("PRMAR", s.PRMAR)
      .add("PWIDTH", s.PWIDTH)
      .add("PHEIGHT", s.PHEIGHT)
      .add("SLMAR", s.SLMAR)
      .add("STMAR1", s.STMAR1)
      .add("STMAR2", s.STMAR2)
      .add("SDMAR", s.SDMAR)
      .add("DTMAR", s.DTMAR)
      .add("DHEIGHT", s.DHEIGHT)
      .add("DWIDTH", s.DWIDTH)
      .add("DDMAR", s.DDMAR)
      .add("MWIDTH", s.MWIDTH)
      .add("GAGEON", s.GAGEON)
      .add("GAGEX", s.GAGEX)
      .add("GAGEY", s.GAGEY)
      .add("GAGELNG", s.GAGELNG)
      .add("SLANT", s.SLANT)
      .add("SCALESP", s.SCALESP)
      .add("SLDTOP", s.SLDTOP)
      .add("SLDLFT", s.SLDLFT)
      .add("SLDRGT", s.SLDRGT);
}

namespace {


// A paper-size key: the writer's paper in DXF mode, else the style's own value.
std::function<void(const QString&)> paperKey(float& field, double& dxfPaper) {
  // The mode is tested when the line is read, not when the key is bound. In DXF mode the style's
  // own field keeps its former value, so the paper size must then be taken from the writer's
  // state.
  return [&field, &dxfPaper](const QString& v) {
    if (dxfMode())
      StyleToDouble(v, dxfPaper);
    else
      StyleToSingle(v, field);
  };
}

} // namespace

namespace {

// A text-height key: the style's own value, and in DXF mode the writer's height of its class.
std::function<void(const QString&)> sizeKey(float& field, double& dxfSize) {
  return [&field, &dxfSize](const QString& v) {
    // The writer's height follows only when StyleToSingle accepts the text; otherwise it stays at
    // what was set before.
    if (StyleToSingle(v, field) && dxfMode()) dxfSize = field;
  };
}

} // namespace

void McvAddSizeKeys(StyleKeys& keys, McvStyle& s) {
  DxfState& dxf = Dxf();
  // A FONT key and a DXF key share one writer height. In DXF mode DXFLARGESIZE 3 followed by
  // FONTLARGESIZE 4 leaves DxfSizeL at 4, while the style keeps 3 and 4 in separate fields.
  keys.add("DXFLARGESIZE", sizeKey(s.DXFLARGESIZE, dxf.DxfSizeL))
      .add("DXFSMALLESIZE", sizeKey(s.DXFSMALLESIZE, dxf.DxfSizeS))
      .add("DXFNOMALSIZE", sizeKey(s.DXFNOMALSIZE, dxf.DxfSizeN))
      .add("FONTLARGESIZE", sizeKey(s.FONTLARGESIZE, dxf.DxfSizeL))
      .add("FONTSMALLESIZE", sizeKey(s.FONTSMALLESIZE, dxf.DxfSizeS))
      .add("FONTNOMALSIZE", sizeKey(s.FONTNOMALSIZE, dxf.DxfSizeN));
}

std::function<void(const QString&)> McvDeviceKey(const QString& styleName, Integer& result) {
  // Both captures are references and must outlive the read. The name is looked up when DEVICE is
  // met, so a STYLENAME further down the file comes too late for the message. Cancel only records
  // the 2; the handler has no way to stop the reading.
  return [&styleName, &result](const QString& v) {
    if (dxfMode() || Prog().UsePlotter == -1 || v != u"PLT") return;
    const QString text = QStringLiteral("現在設定されている様式は ") + styleName +
                         QStringLiteral("です\nこの様式ではプリンタに正常に出力できない場合があります");
    if (MsgBox(text, MsgIcon::Exclamation, MsgButtons::OkCancel, Prog().AppTitle) == MsgAnswer::Cancel) result = 2;
  };
}

McvStyle& McvStyleValues() {
  static McvStyle values;
  return values;
}

Integer McvReadParam(const QString& path) {
  McvStyle& s = McvStyleValues();
  DxfState& dxf = Dxf();
  if (dxfMode()) {
    // The writer's state outlasts a run, so these heights are set anew before the file is read.
    // Set afterwards, they would replace the sizes the style gives.
    dxf.DxfSizeL = 2.5;
    dxf.DxfSizeN = 1.5;
    dxf.DxfSizeS = 1.0;
  }
  // Stays -1 unless the DEVICE handler changes it while the file is read, so it may be returned
  // only after keys.read.
  Integer result = -1;
  StyleKeys keys;
  keys.add("PAPERHEIGHT", paperKey(s.PAPERHEIGHT, dxf.DxfPaperH))
      .add("STYLENAME", s.STYLENAME)
      .add("DEVICE", McvDeviceKey(s.STYLENAME, result))
      .add("PAPERWIDTH", paperKey(s.PAPERWIDTH, dxf.DxfPaperW))
      .add("PAPERNAME", s.PAPERNAME)
      .add("PLOTWIDTH", [](const QString& v) { StyleToInteger(v, Ros().MCV_PRN.PLOTWIDTH); })
;
  McvAddSizeKeys(keys, s);
  McvAddCommonKeys(keys, s);
  if (!keys.read(path)) return 0;
  if (dxfMode()) Prn().DxfOriginY = 0;
  return result;
}

// Keys the file lacks keep what copy held before, so a copy used for another style carries its
// values over. paperName runs in the middle of the read, when keys further down the file are not
// yet in copy.
bool Plot_ReadPara(const QString& path, McvStyle& copy, const std::function<void(const QString&)>& paperName) {
  StyleKeys keys;
  keys.add("PAPERNAME",
           [&](const QString& v) {
             copy.PAPERNAME = v;
             if (paperName) paperName(v);
           })
      .add("PLOTWIDTH", copy.PLOTWIDTH)
      .add("XLMAR", copy.XLMAR)
      .add("XTMAR", copy.XTMAR)
      .add("XWIDTH", copy.XWIDTH)
      .add("XHEIGHT", copy.XHEIGHT)
      .add("XSTRT", copy.XSTRT)
      .add("XSTRM", copy.XSTRM)
      .add("XEDAT1", copy.XEDAT1)
      .add("FONTSMALLESIZE", copy.FONTSMALLESIZE);
  McvAddCommonKeys(keys, copy);
  if (!keys.read(path)) return false;
  if (dxfMode()) Prn().DxfOriginY = 0;
  return true;
}

// The file is read twice, the second time for the font sizes, which Plot_ReadPara binds only in
// part. The empty function means that no paper name is reported.
bool McvReadLayout(const QString& path, McvStyle& s) {
  StyleKeys sizes;
  sizes.add("FONTLARGESIZE", s.FONTLARGESIZE)
      .add("FONTNOMALSIZE", s.FONTNOMALSIZE)
      .add("FONTSMALLESIZE", s.FONTSMALLESIZE);
  return Plot_ReadPara(path, s, {}) && sizes.read(path);
}

double McvUsableLength(const McvStyle& s) {
  // A PHEIGHT of 400 less STMAR2 30 and DTMAR, DDMAR and SDMAR of 10 each leaves 340. Margins
  // larger than the frame give 0, which McvPrev and McvOnePageScale take as no usable length.
  return std::max(s.PHEIGHT - s.STMAR2 - s.DTMAR - s.DDMAR - s.SDMAR, 0.0);
}

// SLMAR is kept free both below and above the axis: a PWIDTH of 250 with SLMAR 25 leaves 200.
double McvUsableHeight(const McvStyle& s) { return std::max(s.PWIDTH - 2 * s.SLMAR, 0.0); }

void McvDerive(McvStyle& s) {
  s.DHEIGHT = McvUsableLength(s);
  s.DWIDTH = McvUsableHeight(s);
}

std::optional<Long> McvLayoutNumber(const QString& path) {
  const std::optional<QString> v = ReadParamValue(path, QStringLiteral("CALCNO"));
  if (!v || *v == QString(kNoParam)) {
    VolDoc_StyleFaulty(path);
    return std::nullopt;
  }
  const double n = std::nearbyint(Val(*v));
  // The test keeps the conversion to Long within range. A number too large, 2147483647 itself
  // included, gives -1, which differs from the empty result for a missing key.
  return std::abs(n) < 2147483647.0 ? Long(n) : Long(-1);
}
