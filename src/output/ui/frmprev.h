#pragma once
// The preview window: shows the document of the work file page by page, zooms it, prints all
// of it or the page shown and copies the page shown to the clipboard. Its print control is
// PrevVp(); closing the window deletes the work file.
#include <QDialog>
#include <array>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QScrollArea;
class PrevPageView;

class frmprev : public QDialog {
  Q_OBJECT
public:
  explicit frmprev(QWidget* parent = nullptr);
  ~frmprev() override;

  double PCNT = 0; // page count of the work file, set before the window is shown

  // Asks a question with OK and Cancel; true for OK.
  std::function<bool(const QString& text)> AskOk;

  // Reads the work file into the print control, before the window is made; an unreadable
  // work file shows an empty preview. Memory running out passes to the caller, so no window is
  // made for a document that could not be read.
  static void LoadWork();
  void Form_Activate();
  void p_mnu1_Click(int Index); // 0 print all, 2 print the page shown, 6 close
  void p_mnu2_Click(int Index); // 0 copy the page shown
  void p_mnu3_Click(int Index); // 0 previous, 2 next, 6 zoom in, 8 zoom out
  void tb1_ButtonClick(const QString& key);

  // Menu items by their index, and toolbar buttons by their key.
  std::array<QAction*, 9> p_mnu1{}, p_mnu2{}, p_mnu3{};
  QAction* tb1Button(const QString& key) const;
  QString StatusText() const;

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

private:
  void Form_Unload();
  void showPageStatus();
  void setPaging(bool back, bool next);
  void setZooming(bool in, bool out);

  std::map<QString, QAction*> tb1_;
  QLabel* sb_ = nullptr;
  QScrollArea* area_ = nullptr;
  PrevPageView* view_ = nullptr;
  int curPage_ = 1;
};
