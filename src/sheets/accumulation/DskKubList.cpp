/*
 * Draws the correction-class list as a document of its own. The list's style is read into the
 * shared values first, then the document is started, the printer lays out the heading, the
 * corrected kinds and the cut and fill groups, and the document is closed with the page count. The
 * drawing steps share a line counter and a count of pages still due, so each text goes through one
 * method that begins those pages before it draws.
 */
#include "sheets/accumulation/DskKubList.h"

#include "output/PrnLayer.h"
#include "output/StyleFile.h"
#include "sheets/accumulation/DskStyle.h"
#include "volume/VolDoc.h"

namespace {

QString kindText(Integer shu) {
  switch (shu) {
  case ShuCut: return QStringLiteral("切土");
  case ShuFill: return QStringLiteral("盛土");
  case ShuSlope: return QStringLiteral("法長");
  case ShuBase: return QStringLiteral("敷巾");
  case ShuCutDeduct: return QStringLiteral("除外切土");
  case ShuFillDeduct: return QStringLiteral("除外盛土");
  default: return {};
  }
}

class KubListPrinter {
public:
  KubListPrinter(const RosData& ros, const DskColumns& cols, const DskStyle& st) : ros(ros), cols(cols), st(st) {}

  Long run() {
    PrnTarget().FontSize = st.FONTLARGESIZE;
    text(st.KLSTMID_LFT, st.KLSTMID);
    PrnTarget().FontSize = st.FONTNOMALSIZE;
    // pageNo runs one ahead of the pages begun: 2 while the first is filled, 4 after two more. The
    // caller takes 1 off for the page count.
    pageNo = 2;
    line += 3;
    text(st.HSYUMID_LFT, st.HSYUMID);
    if (ros.KIRIHOSE == 1) {
      text(st.HSYU_LFT, st.KIRIKUB_MID);
      ++line;
    }
    if (ros.MORIHOSE == 1) {
      text(st.HSYU_LFT, st.MORIKUB_MID);
      ++line;
    }
    ++line;
    group(1, st.KIRIKUB_MID);
    group(2, st.MORIKUB_MID);
    return pageNo;
  }

private:
  const RosData& ros;
  const DskColumns& cols;
  const DskStyle& st;
  Long line = 1, pageNo = 1;
  Long pagesDue = 0; // pages the lines have passed on to, begun by the next text

  void text(double x, const QString& t) {
    for (; pagesDue > 0; --pagesDue) {
      PrnTarget().NewPage();
      ++pageNo;
      VolDoc_PageState(pageNo);
      PrevPageInit();
    }
    PrnText(8 + x, 3 + line, t);
  }
  // A line past the page's last moves on to the next page, which is begun only when a text is
  // drawn on it: the list ends on its last text.
  void advance() {
    ++line;
    if (line <= st.LCPPAGE) return;
    ++pagesDue;
    line = 0;
  }
  void items(const QString& name1, const QString& name2, const QString& kind) {
    if (st.KOUNAME1_ON == -1) text(st.KOUNAME1_LFT, name1);
    if (st.KOUNAME2_ON == -1) text(st.KOUNAME2_LFT, name2);
    if (st.SYUBETU_ON == -1) text(st.SYUBETU_LFT, kind);
    advance();
  }
  void group(Integer g, const QString& word) {
    // The group's word is drawn even when count(g) is 0 and no class follows.
    text(st.KUB_MID_LFT, word);
    advance();
    for (Integer n = 1; n <= cols.count(g); ++n) {
      const KubRec& kub = ros.KubData[std::size_t(cols.kubNo(g, n))];
      text(st.KUBNAME_MID_LFT, st.KUBNAME_MID + kub.DKNAME);
      if (!kub.RITU.isEmpty()) text(st.HOS_MID_LFT, st.HOS_MID1 + kub.RITU + st.HOS_MID2);
      advance();
      items(st.KOUNAME1_MID, st.KOUNAME2_MID, st.SYUBETU_MID);
      const std::vector<Long>& kou = cols.col(g, n).KOU;
      // Items are taken from index 1, up to the end of KOU or KOUCNT entries, whichever comes
      // first.
      for (std::size_t i = 1; i < kou.size() && Long(i) <= ros.KOUCNT; ++i) {
        const KouRec& k = ros.KouData[std::size_t(kou[i])];
        items(k.KNAME, k.KNAME2, kindText(k.SHU));
      }
      advance();
    }
  }
};

} // namespace

void DosekiKubList(const RosData& ros, const DskColumns& cols) {
  DskStyle& st = DskStyleValues();
  const QString path = StylePath(QStringLiteral("DSK_KL01.QXP"));
  // This read overwrites the table's values in the shared set, so the list has to come after the
  // table's drawing.
  const bool read = DosekiReadParam(path, st);
  if (!VolDoc_StyleUsable(path, read, st.SCALE.usable())) return;
  if (!VolDoc_Start({st.ORGPAPERSIZE, st.ORGORIENT, st.ORGPAPERSIZE, st.ORGORIENT, st.SCALE.x1, st.SCALE.y1, st.SCALE.x2,
                     st.SCALE.y2, st.FONTNOMALSIZE, 0, 0}))
    return;
  const Long pageNo = KubListPrinter(ros, cols, st).run();
  VolDoc_End(pageNo - 1);
}
