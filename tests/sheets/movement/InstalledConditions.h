#pragma once
// The print settings of the installed basic-condition files, and a printer that cannot print
// within a quarter inch of the paper's edges, for checking that the installed settings keep
// every page on the printable page.
#include "output/FakePrinters.h"
#include "route/RosFileRead.h"

#include <gtest/gtest.h>
#include <vector>

inline std::vector<RosData> InstalledConditions() {
  std::vector<RosData> out;
  for (const char* name : {"Default.Din", "Default2.Din"}) {
    RosData r;
    EXPECT_TRUE(ReadRosFile(r, QStringLiteral(QXMOK_DATA_DIR "/INIT/") + QString::fromLatin1(name))) << name;
    out.push_back(std::move(r));
  }
  return out;
}

struct QuarterInchPrinter : FakePrinters {
  QuarterInchPrinter() {
    names = {QStringLiteral("Office")};
    defaultName = names[0];
    margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
  }
};
