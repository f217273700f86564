// A program the durability tests kill with SIGKILL right after a write has returned.
//   prefs_writer_helper FOLDER KEY=VALUE...   writes each pair, prints "written", then sleeps
//   prefs_writer_helper FOLDER --count KEY    writes 1, 2, 3, ... under KEY, printing
//                                             "written N" after each write has returned
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/prefs/preference_store.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER KEY=VALUE... | FOLDER --count KEY\n", argv[0]);
    return 2;
  }
  auto store = engine::PreferenceStore::Open(argv[1], nullptr);
  if (!store->persistent()) return 3;
  if (std::strcmp(argv[2], "--count") == 0 && argc == 4) {
    for (int n = 1;; ++n) {
      store->SetInt(argv[3], n);
      std::printf("written %d\n", n);
      std::fflush(stdout);
    }
  }
  for (int i = 2; i < argc; ++i) {
    std::string pair = argv[i];
    size_t eq = pair.find('=');
    if (eq == std::string::npos) return 2;
    store->SetInt(pair.substr(0, eq), std::atoi(pair.c_str() + eq + 1));
  }
  std::printf("written\n");
  std::fflush(stdout);
  for (;;) pause();
}
