#pragma once
// While the program waits for the user (a message box, a file dialog, a dialog of a run, the
// preview) the wait pointer of the work around it steps aside.
#include <QCursor>
#include <QList>

// Lifts the whole override-pointer stack for its lifetime and puts it back as it was, so
// that the pairs pushed and popped around it stay balanced.
class NormalPointer {
public:
  NormalPointer();
  ~NormalPointer();
  NormalPointer(const NormalPointer&) = delete;
  NormalPointer& operator=(const NormalPointer&) = delete;

private:
  QList<QCursor> lifted_; // bottom of the stack first
};
