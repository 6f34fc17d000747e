/*
 * Builds routes with recognisable contents and replaces the global hooks with recorders. CondRoute
 * fills a route through CondCell, and SetUp resets the global records and installs hooks that
 * append their names to calls, so tests can compare the order in which they ran. Lists in the
 * route count from 1, with a blank element 0. TearDown has to remove the hooks, because they point
 * into the fixture.
 */
#include "CondFixture.h"

#include "support/TestEnv.h"

// The texts differ only for items 1 to 9: item 10 would start with "1.10", which is also the
// second text of item 1.
MenchoRec CondCell(int k, int i) {
  MenchoRec cell;
  const QString v = QStringLiteral("%1.%2").arg(k).arg(i);
  cell.SIDE[1].VALUE = v;
  cell.SIDE[2].VALUE = v + u'0';
  StrokeRec stroke;
  // Element 0 of the points and of the strokes is a filler, so both counts are 1 although each
  // list holds two elements.
  stroke.PNT = {PointRec{}, PointRec{v.toDouble(), v.toDouble()}};
  stroke.PNTCNT = 1;
  cell.SIDE[1].STROKE = {StrokeRec{}, stroke};
  cell.SIDE[1].STROKECNT = 1;
  return cell;
}

void CondRoute(RosData& ros, int items, int classes, int stations) {
  InitRosData(ros);
  ros.KUBCNT = classes;
  ros.KubData.assign(std::size_t(classes) + 1, KubRec{});
  for (int c = 1; c <= classes; ++c) ros.KubData[std::size_t(c)].DKNAME = QStringLiteral("K%1").arg(c);
  ros.KOUCNT = items;
  ros.KouData.assign(std::size_t(items) + 1, KouRec{});
  for (int i = 1; i <= items; ++i) {
    KouRec& k = ros.KouData[std::size_t(i)];
    k.KNAME = QString(QChar(u'A' + i - 1));
    k.SHU = ShuCut;
    k.KUBUN = classes > 0 ? i - 1 : 0;
    k.YJUN = Integer(i);
  }
  ros.SOKCNT = stations;
  ros.SokData.assign(std::size_t(stations) + 1, SokRec{});
  for (int s = 1; s <= stations; ++s) {
    SokRec& sok = ros.SokData[std::size_t(s)];
    sok.NAME1 = QStringLiteral("NO.");
    sok.NAME2 = QString::number(s);
    // One cell per item plus element 0, so an item number indexes its cell directly at each
    // station.
    sok.MENCHO.assign(std::size_t(items) + 1, MenchoRec{});
    for (int i = 1; i <= items; ++i) sok.MENCHO[std::size_t(i)] = CondCell(s, i);
  }
}

// Marks movement data as present and still valid, the state in which the dialogs have something to
// warn about.
void CondMovementData(RosData& ros) {
  ros.IdoDataFlag = -1;
  ros.IdoDataBroken = 0;
}

void CondFixture::SetUp() {
  // Assigned in place, because the scope member was built on this very object.
  dialogs = ScriptedDialogs{};
  calls.clear();
  kubListSet = true;
  Ros() = RosData{};
  InitRosData(Ros());
  Prog() = ProgState{};
  Prog().ModeCode = QStringLiteral("DOR");
  Prog().EditSokNo = 1;
  Prog().IniFile = testWinDir() + QStringLiteral("/QXWINMOK.INI");
  // Makes a recorder for one hook. It keeps only the pointer to the name, so the name must be a
  // string literal.
  auto note = [this](const char* name) { return [this, name] { calls << QString::fromLatin1(name); }; };
  Hooks() = RosHooks{};
  Hooks().Ido_SagyoClearAll = note("Ido_SagyoClearAll");
  Hooks().Idofuno_Reset = note("Idofuno_Reset");
  Hooks().SokIpProtect = note("SokIpProtect");
  Hooks().MenchoIpProtect = note("MenchoIpProtect");
  // Recorded under a shorter name than the hook's own, which expected lists must use.
  Hooks().SkmPalstrset = note("palstrset");
  Shell() = ShellHooks{};
  ShellHooks& s = Shell();
  s.MenChoSv = [this](Long k) { calls << QStringLiteral("MenChoSv %1").arg(k); };
  s.MenChoEd = [this](Long k) { calls << QStringLiteral("MenChoEd %1").arg(k); };
  s.SetKoumei = note("SetKoumei");
  s.Ido_KouDoryo = note("Ido_KouDoryo");
  s.Ido_AllSokList = note("Ido_AllSokList");
  s.Ido_NoKuiList = note("Ido_NoKuiList");
  s.Kub_DoryoCalc = note("Kub_DoryoCalc");
  s.Ido_ZanFusCalc = note("Ido_ZanFusCalc");
  s.Kou_Window_Set = note("Kou_Window_Set");
  s.Sok_Window_Set = note("Sok_Window_Set");
  s.Kou_Data_set = note("Kou_Data_set");
  s.Keisen_Set = note("Keisen_Set");
  s.Kub_Data_set = note("Kub_Data_set");
  s.Set_ZanFusRui = note("Set_ZanFusRui");
  s.sok_ss_KeyUp = [this](int key, int shift) { calls << QStringLiteral("ss_KeyUp %1 %2").arg(key).arg(shift); };
  MenuHook() = MenuHooks{};
  MenuHook().Refresh_Sheet = note("Refresh_Sheet");
  CondHook() = CondHooks{};
  CondHook().Kub_ListSet = [this] {
    calls << QStringLiteral("Kub_ListSet");
    // Read when the hook runs, so a test can still change the answer after SetUp.
    return kubListSet;
  };
  CondHook().Ido_SagyoClearAuto = note("Ido_SagyoClearAuto");
  CondHook().IdoRefresh_Sheet = note("IdoRefresh_Sheet");
}

void CondFixture::TearDown() {
  // The recorders capture this fixture while the hook tables are global, so a later call would
  // reach a destroyed object.
  Hooks() = RosHooks{};
  Shell() = ShellHooks{};
  MenuHook() = MenuHooks{};
  CondHook() = CondHooks{};
}

QStringList CondFixture::messages() const {
  QStringList texts;
  for (const MsgRequest& m : dialogs.messages) texts << m.text;
  return texts;
}
