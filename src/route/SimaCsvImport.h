#pragma once
// The SIMA and CSV imports: a new route from a chosen basic-condition file whose stations
// are those of the file. The outcome is Prog().RosOpened (false when the import did not
// take place) and the messages shown.
#include <QString>

void ReadSimaFile(const QString& path);
void ReadCsvFile(const QString& path);
