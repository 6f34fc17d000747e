#pragma once
// Whether the user chose a paper or an orientation in a print dialog's page settings (the
// printer properties). On OK Qt's print dialog puts the paper of its page settings on the
// printer, and those show the queue's default paper unless the user chose one; they are made
// anew for each printer chosen in the dialog (and on OK when never opened), so a choice counts
// only in the page settings current at OK. While it watches, the page settings open on the
// sheet's paper where they offer it, until the user chooses.
#include <QObject>
#include <QPageSize>

class QDialog;
class QPrintDialog;

class PaperChoice : public QObject {
public:
  PaperChoice(QPrintDialog& dialog, const QPageSize& sheetPaper);
  ~PaperChoice() override;
  bool made() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void opened(QDialog& settings) const;

  QPrintDialog& dialog_;
  QPageSize paper_;
};
