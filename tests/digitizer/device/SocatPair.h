#pragma once
// A pair of pseudo-terminals made by socat, reached through two links: the program's end and
// the device's end. Killed, it goes as a pulled adapter goes (both ends hang up, the links are
// gone); started again, it comes back at the same paths.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class SocatPair {
public:
  SocatPair(QString programEnd, QString deviceEnd) : programEnd(std::move(programEnd)), deviceEnd(std::move(deviceEnd)) {}
  ~SocatPair() { stop(); }
  SocatPair(const SocatPair&) = delete;
  SocatPair& operator=(const SocatPair&) = delete;

  static bool available() { return !QStandardPaths::findExecutable("socat").isEmpty(); }

  // Makes the pair; false when both links are not there within five seconds.
  bool start() {
    socat_.start(QStandardPaths::findExecutable("socat"),
                 {"pty,raw,echo=0,link=" + programEnd, "pty,raw,echo=0,link=" + deviceEnd});
    return socat_.waitForStarted() &&
           QTest::qWaitFor([&] { return QFileInfo::exists(programEnd) && QFileInfo::exists(deviceEnd); }, 5000);
  }
  // Ends socat at once, by its process id, and takes its links away.
  void kill() {
    socat_.kill();
    socat_.waitForFinished(5000);
    QFile::remove(programEnd);
    QFile::remove(deviceEnd);
  }
  // Ends socat as it ends itself.
  void stop() {
    if (socat_.state() == QProcess::NotRunning) return;
    socat_.terminate(); // by its process id
    socat_.waitForFinished(5000);
  }
  bool running() const { return socat_.state() != QProcess::NotRunning; }

  const QString programEnd, deviceEnd;

private:
  QProcess socat_;
};
