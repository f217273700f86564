// scarnfold: the game. See --help, and the README for the automation interface.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/drivers.h"
#include "app/page_driver.h"
#include "app/runtime.h"
#include "engine/core/identity.h"
#include "engine/core/utf8.h"
#include "game/game_identity.h"

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) fails with an error the writer reports,
  // instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // The engine's window, folders, error lines, share class and house ads speak the game's words.
  engine::SetIdentity(game::GameIdentity());
  std::string error;
  auto options = app::ParseCommandLine(argc, argv, &error);
  if (!options) {
    engine::PrintErrorLine(error);
    return 2;
  }
  if (options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  // In a browser page the game runs a frame per animation frame, after main has returned.
  if (app::InPage()) return app::RunInPage(std::move(*options));
  const bool windowed = !options->headless;
  app::GameRuntime runtime(*options);
  if (auto problem = runtime.Start(windowed)) {
    engine::PrintErrorLine(*problem);
    return 2;
  }
  int status = windowed ? app::RunWindowed(runtime) : app::RunHeadless(runtime);
  // A trace or a recording cut short (a full disk) is not a run that went well.
  if (auto problem = runtime.FinishOutputs()) {
    engine::PrintErrorLine(*problem);
    if (status == 0) status = 2;
  }
  return status;
}
