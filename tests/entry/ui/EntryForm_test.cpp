#include "entry/ui/EntryForm.h"
#include "route/common/ui/SsGrid.h"
#include "support/AddressSpaceLimit.h"

#include <QCoreApplication>
#include <new>
#include <gtest/gtest.h>

// Memory that runs short while a grid is refilled unwinds through its RedrawOff with no room left
// (where the grid's announcement is put off): the next refill has the grid repaint again and show
// what was written meanwhile, and the program goes on.
TEST(RedrawOff, MemoryShortAsARefillUnwindsLeavesTheGridToTheNextRefill) {
#ifdef QXMOK_TEST_ASAN
  GTEST_SKIP() << "the address checker reserves far more address space than a limit can leave";
#else
  SsGrid grid;
  grid.setMaxCols(2);
  grid.setMaxRows(3);
  grid.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(InChild([&] {
              int announced = 0;
              QObject::connect(grid.cells(), &QAbstractItemModel::dataChanged, [&] { ++announced; });
              TakeFreeHeap();
              {
                AddressSpaceLimit none(0);
                try {
                  const RedrawOff off(&grid);
                  grid.setText(2, 1, QStringLiteral("x"));
                  throw std::bad_alloc();
                } catch (const std::bad_alloc&) {
                }
              }
              if (!grid.ReDraw()) return 1;
              { const RedrawOff refill(&grid); }
              return grid.updatesEnabled() && announced >= 1 && grid.text(2, 1) == "x" ? 0 : 2;
            }),
            "exit 0");
#endif
}
