#pragma once
// The program's application: every event of the window thread, and so every command of the user's
// that a key, a click or a timer starts, runs as one command (MemoryShort.h), so that memory that
// runs short in the program's own code never passes back through Qt's.
#include <QApplication>

class CommandApplication : public QApplication {
public:
  CommandApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
