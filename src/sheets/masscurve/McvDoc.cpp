/*
 * Opens, pages and ends the output of a mass-curve drawing, choosing by PrnDest between one DXF
 * file per page and the preview's print control. McvDocStart comes first, McvDocNextPage before
 * each further page, and a DXF run ends with McvDxfFinish. The McvDoc must live as long as the
 * drawing, because its destructor gives back the plotter's device. The DXF calls report success as
 * -1.
 */
#include "sheets/masscurve/McvDoc.h"

#include "output/DxfWriter.h"
#include "output/MarginRoom.h"
#include "output/PrevHost.h"
#include "output/PrintRun.h"
#include "output/PrnLayer.h"
#include "route/RosHooks.h"
#include "route/common/Dialogs.h"
#include "sheets/masscurve/McvPlotter.h"
#include "volume/VolDoc.h"

#include <exception>

bool McvDocStart(McvDoc& doc, const QString& styleName, const QString& paperName, Integer paperSize,
                 double fontSize) {
  ProgState& prog = Prog();
  if (prog.PrnDest == u"DXF") {
    if (DxfOpen(doc.file, 1) != -1) {
      McvDxfFailed();
      return false;
    }
    SetScaleUnit();
    SetFontClass(QStringLiteral("NORMAL"));
    return true;
  }
  PrintControl& vp = PrevVp();
  // Printer and preview share this one control; only its Preview flag tells them apart.
  Prn().PrnTarget = &vp;
  vp.Preview = prog.PrnDest != u"PRN";
  if (prog.UsePlotter != 0) {
    MsgBox(QStringLiteral("プロッタドライバの用紙サイズが、出力様式と同じかを確認して下さい\n\n出力様式: ") + styleName,
           MsgIcon::Information, MsgButtons::Ok, prog.AppTitle);
    doc.plotterDevice = PlotterSetup(vp, paperName, doc.paperKnown);
    if (!doc.plotterDevice) {
      CallHook(Hooks().ShowState, QString());
      return false;
    }
  } else {
    // Asked before ActStartDoc, so that a refused paper leaves no document started.
    if (!PaperOnPrinter(paperSize)) {
      CallHook(Hooks().ShowState, QString());
      return false;
    }
    vp.Action(PrintControl::ActStartDoc);
    SetPaper(paperSize, 1);
  }
  vp.FontName = prog.PrnFontName;
  vp.FontSize = fontSize;
  // The curve of the first page is drawn before its furniture sets a width: a solid line of
  // width 1, as on every later page, never the pen the sheet before left.
  SetLineStyle(0);
  SetLineWidth(1);
  SetScaleMm();
  return true;
}

bool McvDocNextPage(const McvDoc& doc, Long page, double fontSize) {
  if (Prog().PrnDest == u"DXF") {
    // The finished page is closed before the next file opens. Failure of either returns false
    // without a message; McvDraw then calls McvDxfFailed.
    if (DxfClose() != -1 || DxfOpen(doc.file, page) != -1) return false;
    SetFontClass(QStringLiteral("NORMAL"));
  } else {
    PrintControl& vp = PrnTarget();
    vp.NewPage();
    vp.FontName = Prog().PrnFontName;
    vp.FontSize = fontSize;
  }
  PrevPageInit();
  VolDoc_PageState(page);
  return true;
}

void McvDocAbandon() {
  if (Prog().PrnDest == u"DXF")
    DxfAbandon();
  else
    PrevVp().KillDoc();
  CallHook(Hooks().ShowState, QString());
}

McvDoc::~McvDoc() {
  // A drawing cut short (memory running out) is given up first: that gives its memory back
  // for looking the printers up.
  if (std::uncaught_exceptions() > 0) McvDocAbandon();
  if (plotterDevice) PlotterRestore(PrevVp(), *plotterDevice);
}

std::optional<QString> McvDxfFileDialog(Long pages) {
  // Names the file of every page, so that the dialog can ask about all of them and not just the
  // one chosen.
  const SavedFiles files = [pages](const QString& name) {
    QStringList names;
    for (Long page = 1; page <= pages; ++page) names += DxfPageFileName(name, page);
    return names;
  };
  return FileSaveDialog(QStringLiteral("名前を付けて保存"), QStringLiteral("DXFﾌｧｲﾙ(*.Dxf)|*.DXF"), Prog().Dxfdir,
                        {}, files);
}

void McvDxfFailed() {
  CallHook(Hooks().ShowState, QString());
  MsgBox(DxfErrorText(), MsgIcon::Critical, MsgButtons::Ok, Prog().AppTitle);
}

void McvDxfFinish(const McvDoc& doc) {
  if (DxfClose() != -1) {
    McvDxfFailed();
    return;
  }
  MsgBox(QStringLiteral("ＤＸＦ出力が正常に行われました\nファイル名は ") + doc.file + QStringLiteral(" です"),
         MsgIcon::Information, MsgButtons::Ok, Prog().AppTitle);
  // Reached only after a successful close, so a failed output leaves the folder setting as it was.
  PrintOut().Explor_Folder = doc.file;
}
