// The cache folder: what reads back, what reads as absent, and writers racing each other.
#include "engine/core/disk_cache.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::DiskCache;
using testing_support::TempDir;

// Byte i is seed + 7 * i, modulo 256: Payload(3, 250) is 250, 1, 8. The first byte is the seed
// itself, so a reader can rebuild the whole payload from it, which the test with several processes
// relies on.
std::vector<uint8_t> Payload(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

// Reads the file byte for byte; a file that cannot be opened gives an empty string.
std::string ReadRaw(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are in the file before this returns.
void WriteRaw(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(DiskCache, WhatIsWrittenReadsBackAndOtherKeysAndKindsMiss) {
  TempDir dir;
  DiskCache cache(dir.path() / "cache");
  EXPECT_FALSE(cache.Read("navmesh", 1).has_value()) << "nothing yet (the folder is not there)";
  const auto bytes = Payload(5000, 3);
  ASSERT_TRUE(cache.Write("navmesh", 1, bytes));
  EXPECT_EQ(cache.Read("navmesh", 1), bytes);
  EXPECT_FALSE(cache.Read("navmesh", 2).has_value());
  EXPECT_FALSE(cache.Read("atlas", 1).has_value());
  ASSERT_TRUE(cache.Write("navmesh", 1, std::vector<uint8_t>{}));  // replaced, even by nothing
  // An empty entry is a hit that holds no bytes, distinct from a miss, which has no value at all.
  EXPECT_EQ(cache.Read("navmesh", 1), std::vector<uint8_t>{});
  for (const auto& entry : fs::directory_iterator(cache.folder())) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// Each case damages a sound entry of key 1; it must then read as absent, and a new write must
// mend it.
struct Damage {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique among the cases.
  const char* name;
  std::function<void(const DiskCache&)> apply;
};

class DamagedEntry : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedEntry, ReadsAsAbsentAndTheNextWriteMendsIt) {
  TempDir dir;
  DiskCache cache(dir.path());
  const auto bytes = Payload(4096, 9);
  ASSERT_TRUE(cache.Write("navmesh", 1, bytes));
  GetParam().apply(cache);
  EXPECT_FALSE(cache.Read("navmesh", 1).has_value());
  ASSERT_TRUE(cache.Write("navmesh", 1, bytes));
  EXPECT_EQ(cache.Read("navmesh", 1), bytes);
}

// Rewrites the raw file of navmesh key 1, behind the cache's back.
void Edit(const DiskCache& cache, const std::function<void(std::string&)>& edit) {
  const fs::path path = cache.PathOf("navmesh", 1);
  std::string raw = ReadRaw(path);
  edit(raw);
  WriteRaw(path, raw);
}

// The cases differ in what gives the damage away. Cut or lengthened files have the wrong size,
// while the flipped bit at byte 3000 and the changed byte 8 leave the size as it was, so only a
// look at the content can catch them.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEntry,
    ::testing::Values(
        Damage{"missing", [](const DiskCache& c) { fs::remove(c.PathOf("navmesh", 1)); }},
        Damage{"empty", [](const DiskCache& c) { Edit(c, [](std::string& s) { s.clear(); }); }},
        Damage{"cut_in_the_header",
               [](const DiskCache& c) { Edit(c, [](std::string& s) { s.resize(20); }); }},
        Damage{"cut_by_one_byte",
               [](const DiskCache& c) { Edit(c, [](std::string& s) { s.pop_back(); }); }},
        Damage{"a_byte_more",
               [](const DiskCache& c) { Edit(c, [](std::string& s) { s.push_back('x'); }); }},
        Damage{"a_flipped_byte",
               [](const DiskCache& c) { Edit(c, [](std::string& s) { s[3000] ^= 0x10; }); }},
        Damage{"another_format",
               [](const DiskCache& c) { Edit(c, [](std::string& s) { s[8] ^= 0x01; }); }},
        Damage{"garbage",
               [](const DiskCache& c) { Edit(c, [](std::string& s) { s.assign(4200, 'z'); }); }},
        Damage{"a_folder_in_its_place",
               [](const DiskCache& c) {
                 // The file has to go first: a folder cannot be created under a name that is
                 // taken.
                 fs::remove(c.PathOf("navmesh", 1));
                 fs::create_directory(c.PathOf("navmesh", 1));
                 // The write after it cannot replace a folder: take it away for the mend.
                 EXPECT_FALSE(c.Read("navmesh", 1).has_value());
                 // Once the folder is gone, the test's own Read only sees a missing file, so the
                 // check just above is the one that covers a folder.
                 fs::remove(c.PathOf("navmesh", 1));
               }},
        // Stale: a sound file of other input, put where this key's file goes.
        Damage{"another_keys_file",
               [](const DiskCache& c) {
                 // The payload is as long as key 1's, so the size cannot tell the two files apart.
                 // A failed ASSERT here leaves only this lambda; the test body carries on.
                 ASSERT_TRUE(c.Write("navmesh", 2, Payload(4096, 50)));
                 fs::rename(c.PathOf("navmesh", 2), c.PathOf("navmesh", 1));
               }}),
    [](const ::testing::TestParamInfo<Damage>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(DiskCache, AnOffCacheKeepsNothing) {
  // An empty path turns the cache off. The braces matter: with parentheses this line would declare
  // a function.
  DiskCache off{fs::path()};
  EXPECT_FALSE(off.enabled());
  EXPECT_FALSE(off.Write("navmesh", 1, Payload(10, 1)));
  EXPECT_FALSE(off.Read("navmesh", 1).has_value());
}

TEST(DiskCache, AnUnwritableFolderFailsQuietly) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so creating the cache folder fails for
  // any user, even one whom permissions would not stop.
  WriteRaw(dir.path() / "file", "not a folder");
  DiskCache cache(dir.path() / "file" / "cache");
  EXPECT_FALSE(cache.Write("navmesh", 1, Payload(10, 1)));
  EXPECT_FALSE(cache.Read("navmesh", 1).has_value());
}

TEST(DiskCache, KeepsTheNewestEntriesOfAKind) {
  TempDir dir;
  DiskCache cache(dir.path());
  ASSERT_TRUE(cache.Write("atlas", 100, Payload(10, 1)));
  // Starting an hour back leaves the entries dated below older than one written now, so key 99 is
  // the newest.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (uint64_t key = 0; key < DiskCache::kMaxEntriesPerKind + 3; ++key) {
    ASSERT_TRUE(cache.Write("navmesh", key, Payload(10, 1)));
    // Older keys are older files, whatever the clock's resolution.
    fs::last_write_time(cache.PathOf("navmesh", key), old + std::chrono::seconds(key));
  }
  ASSERT_TRUE(cache.Write("navmesh", 99, Payload(10, 1)));
  int kept = 0;
  // Key 99 must stay outside this range for the count to hold, so kMaxEntriesPerKind + 3 may not
  // exceed 99.
  for (uint64_t key = 0; key < DiskCache::kMaxEntriesPerKind + 3; ++key) {
    kept += fs::exists(cache.PathOf("navmesh", key)) ? 1 : 0;
  }
  // Were the limit 8, keys 0 to 10 would be written and then 99; the eight newest are 4 to 10 and
  // 99, so seven are counted here.
  EXPECT_EQ(kept, DiskCache::kMaxEntriesPerKind - 1);  // and the newest, 99
  EXPECT_TRUE(fs::exists(cache.PathOf("navmesh", 99)));
  EXPECT_FALSE(fs::exists(cache.PathOf("navmesh", 0))) << "the oldest goes first";
  EXPECT_TRUE(fs::exists(cache.PathOf("atlas", 100))) << "other kinds are left alone";
}

// Four processes write the same entry over and over, each with its own bytes, while this one
// reads it: every read is absent or one writer's bytes whole, never a mix or a cut.
TEST(DiskCache, ProcessesWritingAtOnceNeverLeaveAHalfFile) {
  TempDir dir;
  const DiskCache cache(dir.path());
  constexpr int kWriters = 4;
  constexpr size_t kSize = 256 * 1024;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The seeds are 0, 40, 80 and 120, so the first byte of an entry tells which writer it came
      // from.
      const auto bytes = Payload(kSize, static_cast<uint8_t>(w * 40));
      bool ok = true;
      // Write stands to the left of &&, so all 40 rounds run even after one has failed.
      for (int k = 0; k < 40; ++k) ok = cache.Write("navmesh", 7, bytes) && ok;
      // _exit skips destructors and exit handlers, so a child neither cleans up the shared TempDir
      // nor goes on to run the remaining tests. Its status carries the result, since a failed
      // expectation in a child would not reach the parent.
      _exit(ok ? 0 : 1);
    }
    writers.push_back(pid);
  }
  int sound = 0;
  for (int k = 0; k < 300; ++k) {
    const auto read = cache.Read("navmesh", 7);
    // A miss is allowed, as the first write may not have landed yet.
    if (!read) continue;
    // Must stop the test on failure: the next line reads byte 0.
    ASSERT_EQ(read->size(), kSize);
    const uint8_t seed = (*read)[0];
    EXPECT_EQ(*read, Payload(kSize, seed)) << "read " << k << " mixes writers";
    ++sound;
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A writer killed by a signal fails here too, not only one that reported a failed write.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_TRUE(cache.Read("navmesh", 7).has_value());
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  // Recorded but not checked, because how many reads hit depends on how the processes are
  // scheduled.
  RecordProperty("sound_reads", sound);
}

}  // namespace
