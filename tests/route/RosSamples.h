#pragma once
// Routes for the file tests: the two-station route of the format's worked example, and a
// route holding every kind of record.
#include "route/RosData.h"

#include <QByteArray>
#include <QString>

RosData exampleRoute();
RosData fullRoute();

// The bytes of a text given with LF line ends, in code page 932 with CR LF.
QByteArray crlfBytes(const QString& text);
// Writes bytes to a file in a fresh temporary folder and returns its path.
QString writeTempFile(const QString& name, const QByteArray& bytes);
