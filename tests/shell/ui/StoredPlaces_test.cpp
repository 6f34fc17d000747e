// Windows placed from the settings files as the program wires them: stored places from a
// larger screen, far off, past any screen's size or garbage open every window wholly on the
// screen, the main window's children inside its client area.
#include "WiredProgram.h"
#include "entry/ui/frmMencho.h"
#include "entry/ui/frmSkmPalet.h"
#include "entry/ui/frmSokKyo.h"
#include "movement/ui/frmkou.h"
#include "movement/ui/frmnaiyo.h"
#include "movement/ui/frmsok.h"
#include "route/common/Ini.h"
#include "route/common/ui/ScreenFit.h"
#include "support/FileBytes.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <ostream>

void PrintTo(const QRect& r, std::ostream* os) { *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height(); }

namespace {

class StoredPlaces : public WiredProgram {
protected:
  QString path;

  void SetUp() override {
    WiredProgram::SetUp();
    path = threeStationRoute();
  }
  // The windows shown now that leave their room: a child window the main window's client
  // area, any other window the available area of its screen.
  QStringList strays() const {
    QStringList out;
    auto check = [&out](const QWidget* window, const QRect& rect, const QRect& room) {
      if (!room.contains(rect))
        out << QStringLiteral("%1 (%2,%3 %4x%5)")
                   .arg(window->windowTitle())
                   .arg(rect.x())
                   .arg(rect.y())
                   .arg(rect.width())
                   .arg(rect.height());
    };
    const QRect client = w->mdiArea()->viewport()->rect();
    for (const QMdiSubWindow* sub : w->mdiArea()->subWindowList())
      if (sub->isVisible()) check(sub, sub->geometry(), client);
    for (const QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) check(top, top->frameGeometry(), top->screen()->availableGeometry());
    return out;
  }
  // Runs a command that opens modal dialogs; each is checked once it is up, then closed. The
  // items dialog first opens its output-order dialog (出力順).
  QStringList strayDialogs(const std::function<void()>& command, int expected) {
    QStringList out;
    QStringList seen;
    QWidget* up = nullptr; // the dialog seen at the last look
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* d = QApplication::activeModalWidget();
      if (d != up) {
        up = d;
        return;
      }
      if (!d) return;
      const QString name = QString::fromLatin1(d->metaObject()->className());
      if (!seen.contains(name)) {
        seen << name;
        out << strays();
        if (name == u"frmKouSet") {
          for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == u"出力順(&S)") QTimer::singleShot(0, b, &QPushButton::click);
          return;
        }
      }
      d->close();
    });
    poll.start(10);
    command();
    EXPECT_EQ(seen.size(), expected) << seen.join(' ').toStdString();
    return out;
  }
};

} // namespace

TEST_F(StoredPlaces, EveryWindowOpensWhollyOnTheScreen) {
  const QString ini = testWinDir() + "/QXWINMOK.INI";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QString top, left, height, width; // twips, as every section stores them
  } cases[] = {
      {"from a larger screen", "15000", "40000", "6000", "9000"},
      {"far off", "300000", "300000", "4000", "5000"},
      {"past any screen", "0", "0", "99999999", "99999999"},
      {"garbage", "abc", "-inf", "nan", "1e999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString place = "Top=" + c.top + "\r\nLeft=" + c.left + "\r\nHeight=" + c.height + "\r\nWidth=" + c.width + "\r\n";
    auto sections = [&place](const QStringList& names) {
      QString text;
      for (const QString& name : names) text += "[" + name + "]\r\n" + place;
      return text.toUtf8();
    };
    writeBytes(ini, sections({"MainWin", "SokkyuWin", "MenchoWin", "KousetWin", "KjWin", "JusinWin", "IdoNai",
                              "IdoZF", "IdoMcv", "IdoSagyo", "IdoJs1"}) +
                        ("[ALLWINDOW]\r\nQMENUTOP=" + c.top + "\r\nQMENULEFT=" + c.left + "\r\n").toUtf8());
    writeBytes(testWinDir() + "/QxWinMok", sections({"SkmPalWin"}));
    writeBytes(testWinDir() + "/QxWinIdo", sections({"IdoSok", "IdoKou"}));
    start(path);

    // The start: the main window, the station and area windows, the palette and the quick menu.
    ASSERT_TRUE(SokKyoLoaded() && SokKyoLoaded()->shown());
    ASSERT_TRUE(MenchoLoaded() && MenchoLoaded()->shown());
    EXPECT_EQ(strays(), QStringList());
    if (c.top == "abc") { // no place at all: each window's default
      EXPECT_EQ(w->geometry(), FirstPlace(screen));
      EXPECT_EQ(SokKyoLoaded()->frame()->geometry(), QRect(1800 / 15, 0, 5300 / 15, 4020 / 15));
    }
    // The items dialog with its output order, 重心位置の入力.
    EXPECT_EQ(strayDialogs([this] { w->run({Cmd::MenchoKouset}); }, 2), QStringList());
    Ros().JUDOR_PRN.JUSIN_TYPE = 1;
    EXPECT_EQ(strayDialogs([this] { w->entry("mnuJusinSet")->trigger(); }, 1), QStringList());
    // Movement mode with its quick mass curve and surplus window, and its move dialogs.
    w->entry("mnuIdo")->trigger();
    w->entry("mnuView_QMv")->trigger();
    w->entry("mnuView_ZanFuso")->trigger();
    EXPECT_GE(w->mdiArea()->subWindowList().size(), 5);
    EXPECT_EQ(strays(), QStringList());
    EXPECT_EQ(strayDialogs([this] { w->entry("mnuMove_AddMove")->trigger(); }, 1), QStringList());
    EXPECT_EQ(strayDialogs([this] { w->entry("mnuMove_Adddoryo")->trigger(); }, 1), QStringList());

    // What the exit stores is the place shown.
    EXPECT_TRUE(w->close());
    for (const char* section : {"MainWin", "SokkyuWin", "MenchoWin", "KousetWin"}) {
      auto twips = [&](const char* key) { return int(GetIni(ini, section, key, "").toDouble() / 15); };
      EXPECT_TRUE(screen.contains(QRect(twips("Left"), twips("Top"), twips("Width"), twips("Height"))))
          << section;
    }
  }
}

// The main window stored maximised: the child windows keep a stored place that fits its client
// area as shown (maximised), however small its stored normal size: those showing at start, as
// the main window is being maximised, and the movement windows opened later. The exit writes
// the places shown, and the next start shows them there again. A place past even the
// maximised area is fitted into it.
TEST_F(StoredPlaces, ChildPlacesInsideAMaximisedMainWindowAreKept) {
  auto section = [](const char* name, const QRect& px) {
    return QString("[%1]\r\nTop=%2\r\nLeft=%3\r\nHeight=%4\r\nWidth=%5\r\n")
        .arg(name)
        .arg(px.y() * 15)
        .arg(px.x() * 15)
        .arg(px.height() * 15)
        .arg(px.width() * 15)
        .toUtf8();
  };
  auto stored = [](const QString& file, const char* name) {
    auto px = [&](const char* key) { return qRound(GetIni(file, name, key, "").toDouble() / 15); };
    return QRect(px("Left"), px("Top"), px("Width"), px("Height"));
  };
  // The normal main window is 300×300 at 100,100; each place lies outside its client area.
  const struct Window {
    const char* name;
    const char* file;
    QRect place;
    bool movement; // a window of movement mode
    std::function<QWidget*()> frame;
  } windows[] = {
      {"SokkyuWin", "QXWINMOK.INI", {420, 40, 300, 200}, false, [] { return SokKyoLoaded()->frame(); }},
      {"MenchoWin", "QXWINMOK.INI", {450, 260, 250, 150}, false, [] { return MenchoLoaded()->frame(); }},
      {"SkmPalWin", "QxWinMok", {60, 330, 300, 100}, false, [] { return SkmPaletLoaded()->frame(); }},
      {"IdoSok", "QxWinIdo", {320, 250, 200, 150}, true, [] { return SokLoaded()->frame(); }},
      {"IdoKou", "QxWinIdo", {540, 60, 200, 150}, true, [] { return KouLoaded()->frame(); }},
      {"IdoNai", "QXWINMOK.INI", {500, 330, 250, 100}, true, [] { return NaiLoaded()->frame(); }},
  };
  for (bool past : {false, true}) {
    SCOPED_TRACE(past ? "past the maximised area" : "inside the maximised area");
    const QPoint shift = past ? QPoint(400, 0) : QPoint();
    QHash<QString, QByteArray> files;
    files["QXWINMOK.INI"] = "[MainWin]\r\nTop=1500\r\nLeft=1500\r\nHeight=4500\r\nWidth=4500\r\nLstWinState=2\r\n";
    for (const Window& win : windows) files[win.file] += section(win.name, win.place.translated(shift));
    for (auto it = files.cbegin(); it != files.cend(); ++it) writeBytes(testWinDir() + "/" + it.key(), it.value());
    // The windows of the mode shown now at the places expected.
    auto expect = [&](bool movement, const std::function<QRect(const Window&)>& expected) {
      ASSERT_TRUE(w->isMaximized());
      for (const Window& win : windows)
        if (win.movement == movement) {
          EXPECT_EQ(win.frame()->geometry(), expected(win)) << win.name;
        }
    };
    start(path);
    const QRect client = w->mdiArea()->viewport()->rect();
    for (const Window& win : windows) ASSERT_TRUE(client.contains(win.place)) << win.name; // the case holds
    auto place = [&](const Window& win) {
      return past ? FitToScreen(win.place.translated(shift), client) : win.place;
    };
    // The places shown, each taken while its mode is up.
    QHash<QString, QRect> shown;
    auto take = [&](bool movement) {
      for (const Window& win : windows)
        if (win.movement == movement) shown[win.name] = win.frame()->geometry();
    };
    expect(false, place);
    take(false);
    w->entry("mnuIdo")->trigger();
    expect(true, place);
    take(true);

    // Movement mode left and the program ended write every place.
    w->entry("mnuDor")->trigger();
    EXPECT_TRUE(w->close());
    for (const Window& win : windows)
      EXPECT_EQ(stored(testWinDir() + "/" + win.file, win.name), shown[win.name]) << win.name;
    auto asShown = [&](const Window& win) { return shown[win.name]; };
    start(path);
    expect(false, asShown);
    w->entry("mnuIdo")->trigger();
    expect(true, asShown);
    w->entry("mnuDor")->trigger();
    unload(); // it writes its settings before the next case writes its own
  }
}
