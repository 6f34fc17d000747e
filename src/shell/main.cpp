#include "shell/CommandLine.h"
#include "shell/ProcessSetup.h"
#include "shell/ui/AppLook.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/frmTitle.h"
#include "shell/ui/mfmMain.h"
#include "route/common/MemoryShort.h"
#include "route/common/ui/CommandApplication.h"

#include <QDir>
#include <memory>

namespace {

// The program's run, from its windows' start to their end.
int run(CommandApplication& app) {
  InstallAppLook(app);
  // A relative route path is taken from the folder the program was started in, before the
  // program makes its own folder the current one.
  const StartArgs args = ParseCommandLine(app.arguments().mid(1), QDir::currentPath());
  InstallProgramParts();
  mfmMain window(QCoreApplication::applicationDirPath());
  InstallMainWindowParts(window);
  std::unique_ptr<frmTitle> title;
  if (args.NoTitle) {
    bool loaded = false;
    RunAsCommand([&] { loaded = window.MDIForm_Load(args); });
    if (!loaded) return 1;
    window.show();
  } else {
    title = std::make_unique<frmTitle>(&window, args);
    title->show();
  }
  return app.exec();
}

} // namespace

int main(int argc, char** argv) {
  SetUpProcess();
  CommandApplication app(argc, argv);
  return EndProcess(run(app));
}
