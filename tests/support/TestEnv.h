#pragma once
#include <QString>

// The temporary settings folder the whole test process uses as its Windows folder.
QString testWinDir();
// A fresh empty temporary folder that lives until the process ends.
QString makeTempDir();
