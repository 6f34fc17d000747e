#pragma once
// "簡易マスカーブ": the cumulative balances before and after the movement operations in one
// black picture, the current station marked on both curves; figures past the range draw no
// curve but the words "オーバーフローしました。".
#include "entry/ui/EntryForm.h"
#include "movement/IdoMcv.h"

#include <QImage>
#include <array>

class QRadioButton;

class frmMcv : public EntryForm {
  Q_OBJECT
public:
  explicit frmMcv(QWidget* parent = nullptr);

  QWidget* Pic;
  std::array<QRadioButton*, 2> optFront;

  // Redraws the picture with the given curve in front (0 before, 1 after the operations).
  void mv_draw(int front);
  // The index of the chosen front curve.
  int front() const;
  const QImage& image() const { return image_; }

  void GetWindow();
  void SaveWindow();
  void Pic_MouseDown(int button);

  void Form_Load() override;
  void Form_Unload() override;

protected:
  SsGrid* focusGrid() const override { return nullptr; }
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QImage image_;
};
