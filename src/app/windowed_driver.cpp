#include <cstdio>

#include "app/drivers.h"
#include "app/runtime.h"

namespace app {

int RunWindowed(GameRuntime& runtime) {
  (void)runtime;
  std::fprintf(stderr, "scarnfold: this build has no window yet; use --headless\n");
  return 2;
}

}  // namespace app
