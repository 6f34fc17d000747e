/*
 * Exercises the calculation settings without opening a window. CalcLoad turns route and program
 * state into a form, CalcIdoCheck tests the haul distance rows, CalcStore writes the form back,
 * and CalcSetOk joins these steps with the warnings and the refresh hooks. The plain tests use
 * local records, while the CalcSetOkTest cases work on the global route that the fixture resets.
 * The mode code decides the path through CalcSetOk: the fixture starts in volume mode, and tests
 * of movement mode set "IDO" first.
 */
#include "entry/CalcSet.h"

#include "CondFixture.h"

namespace {

class CalcSetOkTest : public CondFixture {};

// Each row gets the same method name, since only the distances matter to the check.
std::vector<IdoRow> ido(std::initializer_list<const char*> kyori) {
  std::vector<IdoRow> rows;
  for (const char* k : kyori) rows.push_back({QString::fromLatin1(k), QStringLiteral("m")});
  return rows;
}

} // namespace

TEST(CalcSet, LoadShowsTheStoredSettings) {
  RosData ros;
  InitRosData(ros);
  ProgState prog;
  ros.KEIHOU = 2;
  ros.ZAKETA = 3;
  ros.JHEIKYOKETA = 5; // no entry
  ros.HEIRUD = 9;
  ros.DORRUD = 6; // not offered
  ros.USEMENCHO = 2;
  prog.IdoMvMax = -1;
  CalcForm f = CalcLoad(ros, prog);
  // A form field holds a list index, one below the stored number here: 2 becomes 1, and a stored 0
  // becomes -1, nothing selected.
  EXPECT_EQ(f.Keihou, 1);
  EXPECT_EQ(CalcHeiLabel(f.Keihou), "距離の平均");
  EXPECT_EQ(f.Keta[4], 3);
  EXPECT_EQ(f.Keta[9], -1);
  // The rounding codes are looked up in a list, not shifted by one: 9 is found at index 3, and 6
  // has no entry and gives -1.
  EXPECT_EQ(f.Rud, (std::array<int, 2>{3, -1}));
  EXPECT_EQ(f.UseMencho, 1);
  // Flags are stored as -1 or 1, and either reads as set.
  EXPECT_TRUE(f.IdoMvMax);
  ASSERT_EQ(f.Ido.size(), 2u);
  EXPECT_EQ(f.Ido[0].Kyori, "60");
  EXPECT_EQ(f.Ido[0].Name, "ブルドーザ");
  EXPECT_EQ(f.Ido[1].Kyori, "99999999"); // whatever the last method holds
  ros.KEIHOU = 0;
  ros.IDO_PTNCNT = 0;
  f = CalcLoad(ros, prog);
  EXPECT_EQ(f.Keihou, -1);
  // With no methods stored, the form still offers one blank row to type into.
  ASSERT_EQ(f.Ido.size(), 1u);
  EXPECT_TRUE(f.Ido[0].Kyori.isEmpty() && f.Ido[0].Name.isEmpty());
}

// The header shows the lower limit of a row from the text passed in. Row 1 ignores that text and
// starts at 0, an empty text also reads as 0, and "12.50" loses its trailing zero.
TEST(CalcSet, RowHeadersReadAsLimits) {
  EXPECT_EQ(IdoRowHead(1, "anything"), "1 :(0 <)");
  EXPECT_EQ(IdoRowHead(2, "60"), "2 :(60 <)");
  EXPECT_EQ(IdoRowHead(3, "12.50"), "3 :(12.5 <)");
  EXPECT_EQ(IdoRowHead(4, ""), "4 :(0 <)");
}

TEST(CalcSet, HaulDistanceChecks) {
  const QString empty = "距離の値が入力されていません", order = "距離の値は上の距離より大きい値を指定して下さい";
  // Rows count from 1, and 0 marks a list that passes. The cursor is placed only for a distance
  // that is not larger than the one above, not for a missing one. The last row is exempt, which is
  // why "x" or a single empty row passes.
  struct Case { std::vector<IdoRow> rows; int row; QString msg; bool cursor; };
  const Case cases[] = {
      {ido({"60", "60", "99999999"}), 2, order, true},
      {ido({"0.5", "99999999"}), 1, empty, false},
      {ido({"abc", "99999999"}), 1, empty, false},
      {ido({"1e39", "99999999"}), 1, empty, false}, // past the range of the single-precision distance
      {ido({"60", "1e400", "99999999"}), 2, empty, false},
      {ido({"60", "", "99999999"}), 2, empty, false},
      {ido({"100", "60", "99999999"}), 2, order, true},
      {ido({"60", "100", "x"}), 0, {}, false},
      {ido({""}), 0, {}, false},
  };
  for (const Case& c : cases) {
    const std::optional<IdoError> e = CalcIdoCheck(c.rows);
    ASSERT_EQ(e.has_value(), c.row != 0) << c.rows[0].Kyori.toStdString();
    // A passing list has no error to look into, so the field checks are skipped.
    if (!e) continue;
    EXPECT_EQ(e->Row, c.row);
    EXPECT_EQ(e->Msg, c.msg);
    EXPECT_EQ(e->PutCursor, c.cursor);
  }
}

TEST(CalcSet, StoreKeepsWhatItsListsCannotShow) {
  RosData ros;
  InitRosData(ros);
  ProgState prog;
  // Neither 5 nor 6 can be shown, so both load as -1. Storing must take -1 as "leave alone", or
  // opening the dialog and pressing OK would lose these settings.
  ros.JHEIKYOKETA = 5;
  ros.DORRUD = 6;
  CalcForm f = CalcLoad(ros, prog);
  f.Keta[0] = 1;
  // Index 2 of the rounding list is code 5, as index 3 is code 9 in the load test.
  f.Rud[0] = 2;
  f.DanKkou = true;
  f.UseMencho = 0;
  f.Jusin = f.PlsOut = f.HCalc2 = f.IdoMvMax = true;
  f.Ido = {{"60", "ブル"}, {"9999999", ""}};
  CalcStore(ros, prog, f);
  EXPECT_EQ(ros.SOKKETA, 1);
  EXPECT_EQ(ros.JHEIKYOKETA, 5);
  EXPECT_EQ(ros.HEIRUD, 5);
  EXPECT_EQ(ros.DORRUD, 6);
  EXPECT_EQ(ros.DANKKOU, 1);
  EXPECT_EQ(ros.USEMENCHO, 1);
  EXPECT_EQ(ros.JUDOR_PRN.JUSIN_TYPE, 1);
  EXPECT_EQ(ros.DSK_PRN.PLSOUT, 1);
  EXPECT_EQ(prog.HCalc2, 1);
  EXPECT_EQ(prog.IdoMvMax, 1);
  ASSERT_EQ(ros.IDO_PTNCNT, 2);
  // Methods are stored from element 1, and element 0 stays a blank record that IDO_PTNCNT does not
  // count.
  EXPECT_EQ(ros.IdoPtn[0], IdoPtnRec{});
  EXPECT_EQ(ros.IdoPtn[1], (IdoPtnRec{"ブル", 60}));
  EXPECT_EQ(ros.IdoPtn[2], (IdoPtnRec{"", 9999999}));

  // Floats of this size lie 8 apart, so 99999999 cannot be held and becomes 100000000.
  f.Ido = {{"99999999", ""}};
  CalcStore(ros, prog, f);
  EXPECT_EQ(ros.IdoPtn[1].IDO_KYORI, 100000000.0f); // held in single precision

  // One untouched empty row: no methods, the list itself left as it was.
  f.Ido = {{}};
  CalcStore(ros, prog, f);
  EXPECT_EQ(ros.IDO_PTNCNT, 0);
  // Element 0 and the one method stored just before. Only the count tells how many methods are
  // valid.
  EXPECT_EQ(ros.IdoPtn.size(), 2u);

  // Past single precision it counts as a letter does, never as infinity.
  f.Ido = {{"1e39", ""}, {"abc", ""}};
  CalcStore(ros, prog, f);
  EXPECT_EQ(ros.IdoPtn[1].IDO_KYORI, 0.0f);
  EXPECT_EQ(ros.IdoPtn[2].IDO_KYORI, 0.0f);
}

// The form is stored exactly as loaded, yet the question comes because movement data exists. No
// must leave the data unmarked and run no hook; Yes hides the window and marks the data broken.
TEST_F(CalcSetOkTest, VolumeModeAsksTheWarningEvenWithoutChanges) {
  CondMovementData(Ros());
  std::optional<IdoError> error;
  dialogs.answers = {MsgAnswer::No};
  EXPECT_FALSE(CalcSetOk(CalcLoad(Ros(), Prog()), {}, error));
  EXPECT_EQ(Ros().IdoDataBroken, 0);
  dialogs.answers = {MsgAnswer::Yes};
  bool hidden = false;
  EXPECT_TRUE(CalcSetOk(CalcLoad(Ros(), Prog()), [&] { hidden = true; }, error));
  EXPECT_TRUE(hidden);
  EXPECT_EQ(Ros().IdoDataBroken, -1);
  EXPECT_EQ(Prog().RosChanged, -1);
  EXPECT_EQ(calls, QStringList({"Ido_SagyoClearAll", "Idofuno_Reset"})) << str(calls);
}

TEST_F(CalcSetOkTest, VolumeModeStoresHaulMethodsUnchecked) {
  CalcForm f = CalcLoad(Ros(), Prog());
  // CalcIdoCheck would refuse the second 60, but volume mode does not run that check. All three
  // rows are stored.
  f.Ido = ido({"60", "60", "99999999"});
  std::optional<IdoError> error;
  EXPECT_TRUE(CalcSetOk(f, {}, error));
  EXPECT_EQ(Ros().IDO_PTNCNT, 3);
  EXPECT_EQ(Ros().IdoDataBroken, -1);
}

TEST_F(CalcSetOkTest, MovementModeRefusesBadDistancesWithNothingStored) {
  Prog().ModeCode = "IDO";
  CalcForm f = CalcLoad(Ros(), Prog());
  f.Keihou = 1;
  // The default list has two rows, so the blank one lands in second place and is reported as row
  // 2.
  f.Ido.insert(f.Ido.begin() + 1, IdoRow{});
  const RosData before = Ros();
  std::optional<IdoError> error;
  EXPECT_FALSE(CalcSetOk(f, {}, error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Row, 2);
  // The whole route is compared, so the changed Keihou must not be stored either: the check has to
  // come before any write.
  EXPECT_EQ(Ros(), before);
  EXPECT_TRUE(calls.isEmpty());
}

// Switching the option on with a blocked station present gives a notice and one Idofuno_Reset
// ahead of the refresh. The station list then comes from Ido_AllSokList, as PLSOUT is already 1 by
// that time.
TEST_F(CalcSetOkTest, MovementModePlusStationChangeClearsBoundariesOnce) {
  CondRoute(Ros(), 1, 1, 3);
  Ros().SokData[2].IDOFUNO = -1;
  Ros().DSK_PRN.PLSOUT = 0;
  Prog().ModeCode = "IDO";
  CalcForm f = CalcLoad(Ros(), Prog());
  f.PlsOut = true;
  std::optional<IdoError> error;
  EXPECT_TRUE(CalcSetOk(f, {}, error));
  EXPECT_EQ(messages(), QStringList({"プラス杭の出力設定を変更しましたので、移動不能区間の設定を設定を解除しました。\n再度設定してください",
                                     "作業内容を手動（固定）で設定された物を含め初期化します。"}));
  EXPECT_EQ(calls, QStringList({"Idofuno_Reset", "IdoRefresh_Sheet", "Ido_KouDoryo", "Ido_AllSokList",
                                "Kub_DoryoCalc", "Kou_Window_Set", "Sok_Window_Set", "Kou_Data_set",
                                "Kub_Data_set", "Ido_ZanFusCalc", "Ido_SagyoClearAll", "Set_ZanFusRui",
                                "ss_KeyUp 13 0"}))
      << str(calls);
  EXPECT_EQ(Ros().DSK_PRN.PLSOUT, 1);

  // Unchanged option: no notice; PLSOUT 0 lists the No. stakes.
  SetUp();
  // SetUp has been called again, so the recorded calls and the route start empty and the checks
  // below see this second run only.
  CondRoute(Ros(), 1, 1, 3);
  Ros().SokData[2].IDOFUNO = -1;
  Ros().DSK_PRN.PLSOUT = 0;
  Prog().ModeCode = "IDO";
  EXPECT_TRUE(CalcSetOk(CalcLoad(Ros(), Prog()), {}, error));
  EXPECT_FALSE(calls.contains("Idofuno_Reset"));
  EXPECT_TRUE(calls.contains("Ido_NoKuiList"));
}

// The same change as in movement mode, but here no notice appears and the station keeps its -1
// mark.
TEST_F(CalcSetOkTest, VolumeModeStoresThePlusStationOptionSilently) {
  CondRoute(Ros(), 1, 1, 3);
  Ros().SokData[2].IDOFUNO = -1;
  Ros().DSK_PRN.PLSOUT = 0;
  CalcForm f = CalcLoad(Ros(), Prog());
  f.PlsOut = true;
  std::optional<IdoError> error;
  EXPECT_TRUE(CalcSetOk(f, {}, error));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Ros().SokData[2].IDOFUNO, -1);
  EXPECT_EQ(Ros().DSK_PRN.PLSOUT, 1);
}
