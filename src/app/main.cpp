// scarnfold: the game. See --help, and the README for the automation interface.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/drivers.h"
#include "app/runtime.h"

// Help is answered before a GameRuntime exists, so it opens no trace or store. Start must succeed
// before either driver runs, because it loads the first scene; a bad command line and a failed
// start both exit with 2.
int main(int argc, char** argv) {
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
