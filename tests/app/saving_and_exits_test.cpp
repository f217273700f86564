// The real binary where saving and output meet the world: another copy of the game on the
// folder, a store locked elsewhere, a full disk, a file-size limit, outputs that cannot be
// written, scripts without end, control bytes in messages, and links in runs no one watches.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunGame;
using testing_support::ShellQuote;
using testing_support::TempDir;

std::map<std::string, int> StoreOf(const fs::path& folder) {
  return engine::PreferenceStore::Open(folder, nullptr)->All();
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The binary run by the shell exactly as given (its own --trace, its own standard input):
// `before` is shell text in front of it (a pipe into it), `args` are quoted.
struct Ran {
  int exit_status = -1;
  std::string stderr_text;
};

Ran Shell(const std::string& before, const std::vector<std::string>& args,
          const std::string& data_dir) {
  TempDir work;
  const fs::path err = work.path() / "stderr.txt";
  std::string command = before + " " + ShellQuote(SCARNFOLD_BINARY);
  for (const std::string& a : args) command += " " + ShellQuote(a);
  command += " --data-dir " + ShellQuote(data_dir) + " >/dev/null 2>" + ShellQuote(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
          testing_support::ReadFile(err)};
}

// This process holds the folder as a first copy of the game does; the binary is the second.
TEST(SecondCopy, SaysSoInOneLineAndNeverOverwritesTheFirstCopysProgress) {
  TempDir data;
  auto first = engine::PreferenceStore::Open(data.path(), nullptr);
  first->SetInt("TotalScore", 5000);
  const GameRun second = RunGame({"--headless", "--scene", "Mainmenu", "--seconds", "0.5", "--pref",
                                  "TotalScore=5600", "--pref", "car2=1"},
                                 "", data.str());
  EXPECT_EQ(second.exit_status, 0) << second.stderr_text;
  EXPECT_NE(second.stderr_text.find("another copy of the game is using the data folder"),
            std::string::npos)
      << second.stderr_text;
  EXPECT_EQ(Lines(second.stderr_text), 1) << second.stderr_text;
  first->SetInt("Level", 2);
  first.reset();
  EXPECT_EQ(StoreOf(data.path()), (std::map<std::string, int>{{"TotalScore", 5000}, {"Level", 2}}));
}

// The events of a trace file with this `ev`.
int CountInFile(const fs::path& trace, const std::string& ev) {
  const std::string text = testing_support::ReadFile(trace);
  int n = 0;
  for (size_t at = text.find("\"ev\":\"" + ev + "\""); at != std::string::npos;
       at = text.find("\"ev\":\"" + ev + "\"", at + 1)) {
    ++n;
  }
  return n;
}

// Another process holds the store's write lock for a while: thirty saves wait in memory
// (traced as unsaved; no frame waits for the lock), and are saved once the lock goes. The
// script comes through a pipe a line at a time, so the run lasts as long as the wall clock
// says.
TEST(LockedStore, SavesWaitWithoutStallingAndAreWrittenOnceTheLockGoes) {
  TempDir data;
  TempDir work;
  engine::PreferenceStore::Open(data.path(), nullptr)->SetInt("Level", 0);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((data.path() / "prefs.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  });
  const fs::path trace = work.path() / "trace.jsonl";
  std::vector<std::string> args = {"--headless", "--scene", "Mainmenu",    "--script",
                                   "-",          "--trace", trace.string()};
  for (int i = 1; i <= 30; ++i) {
    args.push_back("--pref");
    args.push_back("settings.master_volume=" + std::to_string(i));
  }
  const Ran run = Shell("(echo 'wait 0.1'; sleep 1.6; echo 'wait 1'; echo quit) | timeout 60", args,
                        data.str());
  release.join();
  sqlite3_close(holder);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(CountInFile(trace, "pref_unsaved"), 30);
  EXPECT_NE(testing_support::ReadFile(trace).find(
                "\"ev\":\"pref\",\"key\":\"settings.master_volume\",\"value\":30"),
            std::string::npos);
  EXPECT_EQ(StoreOf(data.path()).at("settings.master_volume"), 30);
}

// A tmpfs of its own, filled to the last block: the test tool is root in CI images that allow
// it; elsewhere the test is skipped.
class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    mount_point_ = scratch_.path() / "disk";
    fs::create_directories(mount_point_);
    if (::mount("tmpfs", mount_point_.c_str(), "tmpfs", 0, "size=2m") != 0) {
      GTEST_SKIP() << "cannot mount a tmpfs here (not root, or no permission)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
  }
  // Writes a file until the disk is full.
  void Fill(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  TempDir scratch_;
  fs::path mount_point_;
  bool mounted_ = false;
};

// The disk fills while the player is in the shop; the purchase made then is kept, and saved
// whole once there is room again (before the run ends).
TEST_F(FullDisk, APurchaseMadeOnAFullDiskIsSavedOnceThereIsRoom) {
  const fs::path data = mount_point_ / "data";
  const std::string filler = ShellQuote((mount_point_ / "filler").string());
  TempDir work;
  const fs::path trace = work.path() / "trace.jsonl";
  const std::string player = "(echo 'wait 0.1'; sleep 0.3; dd if=/dev/zero of=" + filler +
                             " bs=4k 2>/dev/null; echo 'click NextPlayer'; echo 'click UnLock'; "
                             "echo 'click UnLockCars'; echo 'wait 0.1'; sleep 0.3; rm -f " +
                             filler + "; sleep 0.5; echo 'wait 1'; echo quit) | timeout 60";
  const Ran run = Shell(player,
                        {"--headless", "--scene", "InAppurchase", "--ads", "offline", "--pref",
                         "TotalScore=2000", "--script", "-", "--trace", trace.string()},
                        data.string());
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_GE(CountInFile(trace, "pref_unsaved"), 2) << testing_support::ReadFile(trace);
  EXPECT_NE(run.stderr_text.find("could not save the preferences"), std::string::npos)
      << run.stderr_text;
  const auto store = StoreOf(data);
  EXPECT_EQ(store.at("car2"), 1);
  EXPECT_EQ(store.at("TotalScore"), 200);
}

TEST_F(FullDisk, ATraceCutShortByAFullDiskEndsTheRunWithStatusTwo) {
  // Room for a little of the trace only.
  {
    std::ofstream out(mount_point_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (fs::space(mount_point_).available > 8 * 1024) {
      if (!out.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) break;
    }
  }
  TempDir data;
  TempDir work;
  const fs::path script = work.path() / "dumps.txt";
  {
    std::ofstream out(script);
    for (int i = 0; i < 20; ++i) out << "wait 0.5\ndump\n";
  }
  const std::string trace = (mount_point_ / "trace.jsonl").string();
  const Ran run = Shell(
      "", {"--headless", "--scene", "Mainmenu", "--script", script.string(), "--trace", trace},
      data.str());
  EXPECT_EQ(run.exit_status, 2) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("cannot write the trace to " + trace), std::string::npos)
      << run.stderr_text;
  EXPECT_GT(fs::file_size(trace), 0u) << "cut short, not empty";
}

// A file-size limit below what the navigation mesh's cache file needs: the write fails and
// the level plays on (no SIGXFSZ); a limit below the store's next page makes its saves wait.
TEST(FileSizeLimit, IsAnErrorNotAFatalSignal) {
  TempDir data;
  const GameRun run =
      RunGame({"--headless", "--scene", "MainScene", "--seconds", "1", "--pref", "TotalScore=600"},
              "", data.str(), "ulimit -f 64;");
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(StoreOf(data.path()).at("TotalScore"), 600);
}

struct BadOutput {
  const char* name;
  std::vector<std::string> args;
  const char* said;
};

void PrintTo(const BadOutput& output, std::ostream* out) {
  *out << output.name;
}

class UnwritableOutput : public ::testing::TestWithParam<BadOutput> {};

TEST_P(UnwritableOutput, ExitsWithStatusTwoAndOneLine) {
  TempDir data;
  std::vector<std::string> args = {"--headless", "--scene", "Mainmenu", "--seconds", "1"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Ran run = Shell("", args, data.str());
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.stderr_text.find(GetParam().said), std::string::npos) << run.stderr_text;
  EXPECT_EQ(Lines(run.stderr_text), 1) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(
    Exits, UnwritableOutput,
    ::testing::Values(BadOutput{"trace", {"--trace", "/dev/full"}, "cannot write the trace"},
                      BadOutput{"record", {"--record", "/dev/full"}, "cannot write the recording"}),
    [](const ::testing::TestParamInfo<BadOutput>& param_info) {
      return std::string(param_info.param.name);
    });

// Input that never ends a line is refused once the line is too long, instead of being held
// in memory as it grows; so is a line that long in a file, and a file too large to be a
// script.
TEST(ScriptLimits, EndlessOrHugeInputIsAnErrorNotAnEndlessRead) {
  TempDir data;
  const Ran from_pipe = Shell("yes | tr -d '\\n' | timeout 60",
                              {"--headless", "--scene", "Mainmenu", "--script", "-"}, data.str());
  EXPECT_EQ(from_pipe.exit_status, 2) << from_pipe.stderr_text;
  EXPECT_NE(from_pipe.stderr_text.find("is longer than 65536 bytes"), std::string::npos)
      << from_pipe.stderr_text;
  // Without a newline at the end, a short last line still runs (and ends the run).
  const Ran unended = Shell("printf 'wait 0.1\\nquit' | timeout 60",
                            {"--headless", "--scene", "Mainmenu", "--script", "-"}, data.str());
  EXPECT_EQ(unended.exit_status, 0) << unended.stderr_text;

  const GameRun long_line = RunGame({"--headless", "--scene", "Mainmenu"},
                                    "wait 0.1 #" + std::string(70000, 'x') + "\n", data.str());
  EXPECT_EQ(long_line.exit_status, 2);
  EXPECT_NE(long_line.stderr_text.find("is longer than 65536 bytes"), std::string::npos);
  EXPECT_LT(long_line.stderr_text.size(), 400u) << "the echo is cut short";

  std::string huge;
  for (int i = 0; huge.size() <= 16u * 1024 * 1024; ++i) huge += "wait 0\n";
  const GameRun big_file = RunGame({"--headless", "--scene", "Mainmenu"}, huge, data.str());
  EXPECT_EQ(big_file.exit_status, 2);
  EXPECT_NE(big_file.stderr_text.find("is larger than"), std::string::npos) << big_file.stderr_text;
}

// A script line with terminal escapes and a forged second line is echoed with its control
// bytes written out: one line, no escape sequence.
TEST(Messages, ControlBytesAreEscapedInEveryMessage) {
  TempDir data;
  const GameRun run = RunGame({"--headless", "--scene", "Mainmenu"},
                              "click \x1b[31mRed\x07\rscarnfold: forged\n", data.str());
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.stderr_text.find('\x1b'), std::string::npos) << run.stderr_text;
  EXPECT_EQ(run.stderr_text.find('\r'), std::string::npos);
  EXPECT_EQ(run.stderr_text.find('\x07'), std::string::npos);
  EXPECT_NE(run.stderr_text.find("\\x1B[31mRed\\x07\\rscarnfold: forged"), std::string::npos)
      << run.stderr_text;
  EXPECT_EQ(Lines(run.stderr_text), 1) << run.stderr_text;

  const GameRun odd_folder = RunGame({"--headless", "--scene", "NoSuch\nScene"}, "",
                                     (data.path() / "a\x1b]0;title\x07").string());
  EXPECT_EQ(odd_folder.stderr_text.find('\x1b'), std::string::npos) << odd_folder.stderr_text;
  EXPECT_EQ(Lines(odd_folder.stderr_text), 1) << odd_folder.stderr_text;
}

// An offscreen run's link goes to the trace and the log, never to the browser: a stand-in
// `xdg-open` (what SDL calls on Linux) on the PATH would leave a mark.
TEST(Links, AnOffscreenRunNeverOpensTheBrowser) {
  TempDir data;
  TempDir bin;
  const fs::path mark = bin.path() / "opened";
  {
    std::ofstream opener(bin.path() / "xdg-open");
    opener << "#!/bin/sh\necho \"$@\" >> " << ShellQuote(mark.string()) << "\n";
  }
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  const GameRun run = RunGame({"--offscreen", "--scene", "Mainmenu", "--ads", "offline"},
                              "wait 2.2\nclick Moregames\nwait 1\nquit\n", data.str(),
                              "PATH=" + ShellQuote(bin.str()) + ":\"$PATH\"");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_NE(run.First("url"), nullptr);
  EXPECT_FALSE(fs::exists(mark)) << testing_support::ReadFile(mark);
  bool logged = false;
  for (const auto& e : run.Events("log")) {
    logged = logged || e["text"].str().find("not opening a browser") != std::string::npos;
  }
  EXPECT_TRUE(logged);
}

}  // namespace
