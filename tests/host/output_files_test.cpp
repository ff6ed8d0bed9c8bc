// The files a run is asked to write (--record, --state-at-exit, --wav, {SHOT} and
// {STATE}) through the real program: what is no regular file under their names is
// refused and left as it was, and a file that cannot be written, for whatever
// reason, ends the run with its own exit status and leaves nothing in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "support/odd_files.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qtod {
namespace {

using testing::RunResult;
using testing::TempDir;

struct Writer {
  const char* name;
  std::vector<std::string> (*args)(const std::string& file);
};

// Each writer asked to write `file` during a run that leaves the title at once.
const Writer kWriters[] = {
    {"--record",
     [](const std::string& f) {
       return std::vector<std::string>{"--keys", "{ESC}", "--record", f};
     }},
    {"--state-at-exit",
     [](const std::string& f) {
       return std::vector<std::string>{"--keys", "{ESC}", "--state-at-exit", f};
     }},
    {"--wav",
     [](const std::string& f) {
       return std::vector<std::string>{"--keys", "{ESC}", "--wav", f};
     }},
    {"{SHOT}",
     [](const std::string& f) {
       return std::vector<std::string>{"--keys", "{SHOT " + f + "}{ESC}"};
     }},
    {"{STATE}",
     [](const std::string& f) {
       return std::vector<std::string>{"--keys", "{STATE " + f + "}{ESC}"};
     }},
};

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override { testing::CopyRunFiles(dir.path()); }
  RunResult Run(const Writer& writer, const std::string& file, const std::string& before = "") {
    std::string command = "cd " + testing::Quote(dir.path().string()) + " && " + before +
                          testing::Quote(QTOD_BINARY) + " --headless";
    for (const std::string& a : writer.args(file)) command += " " + testing::Quote(a);
    return testing::RunCommand(command);
  }
  TempDir dir;
};

TEST_F(OutputFiles, EveryWriterWritesItsFileAndEndsWell) {
  for (const Writer& writer : kWriters) {
    const RunResult run = Run(writer, "out");
    EXPECT_EQ(run.status, 0) << writer.name << ": " << run.out;
    EXPECT_GT(std::filesystem::file_size(dir.path() / "out"), 0u) << writer.name;
    std::filesystem::remove(dir.path() / "out");
  }
}

TEST_F(OutputFiles, WhatIsNoRegularFileIsRefusedAndLeftAsItWas) {
  for (testing::OddTarget target : testing::kOddTargets) {
    const testing::OddTargetLook look = testing::Look(target);
    for (const Writer& writer : kWriters) {
      const std::string name = "odd" + std::to_string(static_cast<int>(target));
      std::filesystem::remove_all(dir.path() / name);
      std::filesystem::remove_all(testing::OddNode(dir.path() / name, target));
      if (!testing::MakeOddTarget(dir.path() / name, target)) GTEST_SKIP() << "no device nodes";
      const RunResult run = Run(writer, name);
      const std::string context = std::string(writer.name) + " on " + look.name + ": " + run.out;
      EXPECT_EQ(run.status, kExitOutputFailed) << context;
      EXPECT_NE(run.out.find("cannot write " + name + ": "), std::string::npos) << context;
      EXPECT_NE(run.out.find(std::string(look.kind) + ", not a regular file"), std::string::npos)
          << context;
      EXPECT_TRUE(testing::OddTargetIntact(dir.path() / name, target)) << context;
    }
  }
}

// A file under a name whose folder is a file cannot be made, and a full disk (here
// a limit on the size of files the program may write) cuts a write short: either
// way the status tells, and no empty or partial file is left.
TEST_F(OutputFiles, AFileThatCannotBeWrittenFailsTheRunAndLeavesNothing) {
  dir.Write("plain", "a file, not a folder");
  struct Failure {
    const char* what;
    std::string file;
    std::string before;  // shell words before the program
  };
  const Failure failures[] = {
      {"a folder that is a file", "plain/out", ""},
      {"a full disk", "out", "trap '' XFSZ; ulimit -f 0; "},
  };
  for (const Failure& failure : failures) {
    for (const Writer& writer : kWriters) {
      const RunResult run = Run(writer, failure.file, failure.before);
      const std::string context = std::string(writer.name) + ", " + failure.what + ": " + run.out;
      EXPECT_EQ(run.status, kExitOutputFailed) << context;
      EXPECT_NE(run.out.find("cannot write " + failure.file + ": "), std::string::npos) << context;
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "out")) << context;
      for (const std::string& name : dir.Names()) {
        EXPECT_EQ(name.find(".out.new"), std::string::npos) << context;
      }
    }
  }
}

}  // namespace
}  // namespace qtod
