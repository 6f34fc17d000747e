#pragma once
// The small dialog that asks how many stations to insert or delete, and how.
#include "route/RosData.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSokID : public QDialog {
  Q_OBJECT
public:
  explicit frmSokID(QWidget* owner = nullptr);

  QGroupBox* frasokID;
  QRadioButton* optsokIDmode[2];
  QLabel* lblsokidmode;
  QLineEdit* txtSokId;
  QPushButton* cmdOkCancel[2];

  // Mode 1 inserts, 2 deletes; fstopt (1 or 2) is the preselected variant and fstlinecnt
  // the count offered. Shows the dialog modally; true when it was closed with OK.
  bool ShowSokId(Integer mode, Integer fstopt, Long fstlinecnt);
  // The count as a whole number (halves to even).
  Long linecnt() const;
  // 1 when the first variant is chosen, else 2.
  Integer selopt() const;
  // OK (0) accepts only a count that is a number; Cancel (1).
  void cmdOkCancel_Click(int index);

private:
  Integer ok_ = 0;
};
