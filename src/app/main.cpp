// scarnfold: the game. See --help, and the README for the automation interface.
#include <csignal>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/drivers.h"
#include "app/runtime.h"

int main(int argc, char** argv) {
  // A write past the file-size limit (ulimit -f) fails with an error the writer reports,
  // instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  auto options = app::ParseCommandLine(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "scarnfold: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  const bool windowed = !options->headless;
  app::GameRuntime runtime(*options);
  if (auto problem = runtime.Start(windowed)) {
    std::fprintf(stderr, "scarnfold: %s\n", problem->c_str());
    return 2;
  }
  return windowed ? app::RunWindowed(runtime) : app::RunHeadless(runtime);
}
