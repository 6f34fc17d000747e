/*
 * Lets the user pick a folder through two lists that steer each other. A drive choice opens that
 * drive's folder in the directory list, and a folder change there rewrites the result label. The
 * label is what the caller reads after the dialog closes, so OK leaves its text alone and Cancel
 * empties it.
 */
#include "route/common/ui/frmDirSel.h"

#include "route/common/Files.h"
#include "route/common/ui/WinPlace.h"
#include "route/common/ui/DirList.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The folder a drive opens on: the root's is the user's home folder.
QString driveFolder(const QString& drive) { return drive == u"/" ? QDir::homePath() : drive; }

} // namespace

frmDirSel::frmDirSel(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("ﾌｫﾙﾀﾞの選択"));
  lblDirpath = new QLabel(this);
  lblDirpath->setFrameShape(QFrame::Panel);
  lblDirpath->setFrameShadow(QFrame::Sunken);
  lblDirpath->setMinimumWidth(320);
  lblDirSel[0] = new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ"), this);
  dirSel = new DirList(this);
  dirSel->setMinimumHeight(200);
  lblDirSel[1] = new QLabel(QStringLiteral("ﾄﾞﾗｲﾌﾞ"), this);
  drvSel = new QComboBox(this);
  drvSel->addItem(QStringLiteral("/"));
  const char* captions[] = {"OK", "ｷｬﾝｾﾙ"};
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 2; ++i) {
    cmdOkcansel[std::size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
    // Push buttons in a dialog are auto-default; left so, Cancel would become the default while it
    // has the focus, and Enter would press it.
    cmdOkcansel[std::size_t(i)]->setAutoDefault(false);
    connect(cmdOkcansel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdOkcansel_Click(i); });
    buttons->addWidget(cmdOkcansel[std::size_t(i)]);
  }
  cmdOkcansel[0]->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblDirpath, 0, 0);
  grid->addWidget(lblDirSel[0], 1, 0);
  grid->addWidget(dirSel, 2, 0);
  grid->addWidget(lblDirSel[1], 3, 0);
  grid->addWidget(drvSel, 4, 0);
  grid->addLayout(buttons, 5, 0);

  // The list starts on the drive's folder; the result label stays empty until it changes.
  dirSel->setPath(driveFolder(drvSel->currentText()));
  // Connected after the first setPath, so that call cannot reach dirSel_Change and write the
  // label.
  connect(dirSel, &DirList::changed, this, &frmDirSel::dirSel_Change);
  connect(drvSel, &QComboBox::currentIndexChanged, this, &frmDirSel::drvSel_Change);
  adjustSize();
  CenterOnOwner(this, owner);
}

// A relative or empty path gives an empty name, which the drive list does not hold, so findText
// returns -1 for it.
QString frmDirSel::DriveOf(const QString& path) {
  return QDir::isAbsolutePath(NativePath(path)) ? QStringLiteral("/") : QString();
}

// The drive goes before the folder: a changed drive runs drvSel_Change, which moves the list to
// the drive's own folder and would replace the start folder if it came last.
void frmDirSel::preset(const QString& startFolder) {
  lblDirpath->setText(AddBackslash(dirSel->path()));
  const int drive = drvSel->findText(DriveOf(startFolder));
  if (drive >= 0) drvSel->setCurrentIndex(drive);
  dirSel->setPath(NativePath(startFolder));
}

void frmDirSel::dirSel_Change() { lblDirpath->setText(AddBackslash(dirSel->path())); }

// The combo box already shows the new drive here, so the previous one is worked out from the
// folder still open in the list.
void frmDirSel::drvSel_Change() {
  const QString previous = DriveOf(dirSel->path());
  if (dirSel->setPath(driveFolder(drvSel->currentText()))) return;
  // A drive that cannot be opened: back to the previous one, without a message.
  dirSel->setPath(driveFolder(previous));
  // Without the blocker, putting the index back would call this handler again.
  const QSignalBlocker quiet(drvSel);
  drvSel->setCurrentIndex(drvSel->findText(previous));
}

void frmDirSel::cmdOkcansel_Click(int index) {
  if (index == 1) lblDirpath->clear();
  done(index == 0 ? Accepted : Rejected);
}

// Ends through done(), not QDialog::reject(), so the label is emptied on this way out too and the
// call does not come back here.
void frmDirSel::reject() { cmdOkcansel_Click(1); }
