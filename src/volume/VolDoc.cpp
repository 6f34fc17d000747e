/*
 * Carries a print document on the preview's control from opening to saving, and vets the style
 * file that lays a sheet out. VolDoc_Start opens the document and hands back the paper ratio;
 * VolDoc_Cancelled may discard it between steps, and VolDoc_End either discards or saves it. The
 * open document is shared state, reached through PrevVp() and PrnTarget, so nothing more may be
 * drawn once it is discarded. The style checks show their own message and return empty or false,
 * so a caller only has to stop.
 */
#include "volume/VolDoc.h"

#include "output/MarginRoom.h"
#include "output/PaperSize.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "route/common/Figures.h"
#include "route/common/Files.h"
#include "route/common/Lookups.h"
#include "route/common/MsgNoYosiki.h"
#include "route/common/WaitSec.h"

// Both refusals clear the status text, but only the one after ActStartDoc has an open document to
// discard.
std::optional<float> VolDoc_Start(const VolDocSetup& setup) {
  if (!PaperOnPrinter(setup.PAPERSIZE)) {
    CallHook(Hooks().ShowState, QString());
    return std::nullopt;
  }
  PrintControl& vp = PrevVp();
  Prn().PrnTarget = &vp;
  vp.Preview = Prog().PrnDest != u"PRN";
  vp.Action(PrintControl::ActStartDoc);
  // ORIENT counts from 1 and the argument from 0: portrait 1 goes in as 0, landscape 2 as 1.
  SetPaper(setup.PAPERSIZE, Integer(setup.ORIENT - 1));
  const float ratio = GetPaperRatio(setup.PAPERSIZE, setup.ORGPAPERSIZE);
  vp.FontName = Prog().PrnFontName;
  if (!SetScaleFit(setup.x1, setup.y1, setup.x2, setup.y2, &vp)) {
    vp.KillDoc();
    CallHook(Hooks().ShowState, QString());
    return std::nullopt;
  }
  vp.FontSize = setup.FONTNOMALSIZE * ratio;
  PrevPageInit();
  Prn().PrnOffsetX = setup.LFTMAR;
  Prn().PrnOffsetY = setup.TOPMAR;
  return ratio;
}

void VolDoc_PageState(Long page) {
  // The hook is tested because VolDoc_DrawnLimits empties it while its probe draws. Three digits
  // are a minimum: page 12 gives "012Page", page 1000 keeps its four.
  if (Hooks().ShowState) Hooks().ShowState(QStringLiteral("%1Page").arg(page, 3, 10, QChar(u'0')));
}

bool VolDoc_Cancelled() {
  DoEvents();
  if (PrintOut().ExitPrintOut == 0) return false;
  PrevVp().KillDoc();
  return true;
}

void VolDoc_End(Long pageCount) {
  PrintControl& vp = PrevVp();
  // Tested before EndDoc and SaveDoc, so that a refused document is not saved as the preview's
  // work file.
  if (const std::optional<QString> refused = FigureRefusal(vp.FiguresFrom())) {
    vp.KillDoc();
    CallHook(Hooks().ShowState, QString());
    MsgBox(*refused, MsgIcon::Critical, MsgButtons::Ok, Prog().AppTitle);
    return;
  }
  vp.EndDoc(int(pageCount)); // the print has the pages the preview shows
  vp.SaveDoc(PrevWorkFile());
  CallHook(Hooks().ShowState, QString());
  if (Prog().PrnDest != u"PRN") PrevShow(double(pageCount));
}

QString VolDoc_RouteLine(const RosData& ros, Long first, Long last) {
  const auto name = [&](Long st) {
    const SokRec& rec = ros.SokData[st];
    const QString own = SokName_Make(ros, rec.NAME1, rec.NAME2);
    return rec.NAME1 == u"+" ? GetLastAutoSok(ros, st) + own : own;
  };
  return QStringLiteral("路線名 : ") + ros.RosInf.ROSNAME + QStringLiteral(" ( ") + name(first) + QStringLiteral("～ ") +
         name(last) + u')';
}

void VolDoc_StationName(double x, double y1, double y2, Integer sokUpdown, Integer plspls, const QString& lastNo,
                        const QString& name) {
  if ((sokUpdown == 3 || sokUpdown == 4) && IsPlusName(name)) {
    if (plspls == 0) {
      PrnText(x, y1, lastNo);
      PrnText(x, y2, name);
    } else if (plspls == 1) {
      PrnText(x, y1, lastNo.trimmed() + name);
    }
  } else if (sokUpdown >= 1 && sokUpdown <= 4) {
    // Odd settings take y1, even ones y2; with 3 and 4 only names that are not plus names get
    // here.
    PrnText(x, sokUpdown % 2 == 1 ? y1 : y2, name);
  }
}

std::optional<VolStyleRef> VolDoc_StyleRef(const QString& pfile) {
  if (pfile.isEmpty()) {
    MsgNoYosiki();
    return std::nullopt;
  }
  const QString path = StylePath(pfile);
  const std::optional<QString> calcNo = ReadParamValue(path, QStringLiteral("CALCNO"));
  // A missing CALCNO in an existing file is no read failure: kNoParam goes on to VolDoc_Layout,
  // which reports the style as faulty.
  if (!calcNo && !FileExists(path)) {
    VolDoc_StyleReadFailed();
    return std::nullopt;
  }
  return VolStyleRef{path, calcNo.value_or(QString(kNoParam))};
}

void VolDoc_StyleReadFailed() {
  MsgBox(QStringLiteral("パラメータファイル読み込み時に異常が発生しました"), MsgIcon::Exclamation, MsgButtons::Ok,
         QStringLiteral("印刷"));
}

void VolDoc_StyleFaulty(const QString& path) {
  MsgBox(QStringLiteral("パラメータファイル ") + path + QStringLiteral(" に誤りがあります"), MsgIcon::Exclamation,
         MsgButtons::Ok, QStringLiteral("印刷"));
}

std::optional<Integer> VolDoc_Layout(const VolStyleRef& ref, std::initializer_list<VolLayouts> layouts) {
  Integer layout = 0;
  // With ranges 1 to 3 and 11 to 12, layout 12 is returned, while 5 matches neither and falls
  // through to the message.
  if (ref.calcNo != QString(kNoParam) && StyleToInteger(ref.calcNo, layout))
    for (const VolLayouts& range : layouts)
      if (layout >= range.first && layout <= range.last) return layout;
  VolDoc_StyleFaulty(ref.path);
  return std::nullopt;
}

bool VolDoc_StyleUsable(const QString& path, bool read, bool usable) {
  // A failed read takes precedence over usable, so at most one message appears.
  if (!read) VolDoc_StyleReadFailed();
  else if (!usable) VolDoc_StyleFaulty(path);
  return read && usable;
}
