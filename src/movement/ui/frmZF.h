#pragma once
// "残土・不足土": the surplus and shortage of the current station before and after the
// movement operations.
#include "entry/ui/EntryForm.h"

#include <array>

class QLabel;

class frmZF : public EntryForm {
  Q_OBJECT
public:
  explicit frmZF(QWidget* parent = nullptr);

  // 0/1 surplus and shortage before, 2/3 after.
  std::array<QLabel*, 4> lbl1;

  void PrnData();
  void GetWindow();
  void SaveWindow();

  void Form_Load() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override { return nullptr; }
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
};
