#pragma once
// The area and length window "面積・長さ": the areas and lengths of the station shown
// (EditSokNo), one row per item, in both value sets. Typed, copied and digitized values stay
// in the grid's hidden columns 3 and 4 until MenChoSv commits them into the route.
#include "entry/ui/EntryForm.h"

#include <optional>

class QStatusBar;
class SsGrid;

class frmMencho : public EntryForm {
  Q_OBJECT
public:
  explicit frmMencho(QWidget* parent = nullptr);

  SsGrid* ss;
  QStatusBar* sbar;
  Integer LastKeyCode = 0;  // last key handled by the grid or the window
  Integer LastIpMencho = 0; // the value set IpProtect applied last

  // Copies the value of the station before tomen into row tokou of value set ip, as if typed.
  void EqualMencho(Long tomen, Long tokou, Integer ip);
  // Colours and locks the value columns for the value set being entered.
  void IpProtect();
  // Rewrites the shown values of rows r1..r2 from the stored texts.
  void Refresh_Sheet(std::optional<Long> r1 = std::nullopt, std::optional<Long> r2 = std::nullopt);
  // Commits the grid into a station (nothing while the grid shows no station); an open
  // editor is closed as an edit first. The windows around it may be disabled meanwhile.
  void MenChoSv(Long svSokNo);
  // The open editor holds a text that closing it would refuse (not a number), so that a
  // commit would put the stored value back over it.
  bool TypedRefused() const;
  // The grid shows a station: it was not greyed by the station window (a disabled main
  // window around it does not count).
  bool gridOpen() const;
  // Creates the window when needed and builds one row per display order.
  static void SetKoumei();
  // The grid no longer shows a station of the current route (a route was read): nothing is
  // committed until MenChoEd loads one.
  void dropStation() { loaded_ = false; }
  bool stationLoaded() const { return loaded_; }
  // Loads a station into the grid and names it in the caption; a station that does not
  // exist loads blanks and leaves the caption without a station.
  void MenChoEd(Long editSokNo);
  // Names the station shown in the caption as the station window shows it now, with the
  // route's station count.
  void ShowCaption();
  // The caption of a window that shows no station.
  void ShowNoStation();
  void SetMenchoWin();
  void SaveMenchoWin();
  // Next and previous station.
  void Soku_Fow();
  void Soku_Rev();
  void ss_KeyDown(int& keyCode, int shift);
  void ss_KeyUp(int& keyCode, int shift);
  // The grid's edit event; key is the key that ended the edit (13 Enter).
  void ss_EditMode(int col, int row, int mode, bool changeMade, int key);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override;
  // The station window, when shown.
  EntryForm* keyboardHeir() const override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  void ss_Click(int col, int row);
  void ss_DblClick(int col, int row);
  void restore(Long row, int col);
  void digiFollow(Long row);
  void closeEditor();
  void goStation(Long station);

  bool placed_ = false;      // SetMenchoWin placed the window when it first showed
  bool loaded_ = false;      // MenChoEd loaded a station since the rows were built
  Long station_ = 0;         // the station MenChoEd loaded
};
