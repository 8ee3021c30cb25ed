// The save worker: writes leave the main thread (on one core at idle priority), a newer write of
// a file replaces one still waiting, closing waits for the last one, and a failure comes back to
// the main thread.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "zk/datadir.h"
#include "zk/layout.h"
#include "zk/services.h"
#include "zk/store.h"

namespace fs = std::filesystem;
using namespace zk;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds the worker at the open of its first write until released, and records every write it
// starts (by the bytes' path) and the thread it runs on.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false, held = false;
  std::vector<std::thread::id> threads;
  int opens = 0;

  WriteFaultHook hook() {
    return [this](WriteStage s, const std::string&) {
      std::unique_lock lock(m);
      if (s != WriteStage::Open) return false;
      threads.push_back(std::this_thread::get_id());
      if (opens++ == 0) {
        held = true;
        cv.notify_all();
        // Bounded, so that a fault here fails the test rather than hanging it.
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
      }
      return false;
    };
  }
  void waitHeld() {
    std::unique_lock lock(m);
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return held; });
  }
  void release() {
    std::unique_lock lock(m);
    open = true;
    cv.notify_all();
  }
};

class SaveWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::resetServices();
    eng::engine().setErrorHook([this](std::string_view m) {
      errors.emplace_back(m);
      errorThreads.push_back(std::this_thread::get_id());
    });
    char tmpl[] = "/tmp/lavira-save-worker-XXXXXX";
    dir = mkdtemp(tmpl);
    setDataDir(dir.string());
  }
  void TearDown() override {
    zk::resetServices();
    fs::remove_all(dir);
  }

  fs::path dir;
  std::vector<std::string> errors;
  std::vector<std::thread::id> errorThreads;
};

TEST_F(SaveWorkerTest, ANewerSaveReplacesOneStillWaiting) {
  const std::string a = (dir / "a.json").string(), b = (dir / "b.json").string();
  Gate gate;
  setWriteFaultHook(gate.hook());
  std::vector<std::string> done;
  auto record = [&done](std::string name) {
    return [&done, name](bool ok, const std::string&) { done.push_back(name + (ok ? " ok" : " failed")); };
  };
  writeFileLater(a, "first", record("first"));
  gate.waitHeld();  // the worker is inside the first write; the main thread goes on
  writeFileLater(a, "second", record("second"));
  writeFileLater(b, "other file", record("other file"));
  writeFileLater(a, "third", record("third"));
  EXPECT_EQ(writesPending(), 3u) << "the first being written, one waiting for each file";
  EXPECT_TRUE(done.empty());
  gate.release();
  finishWrites();
  setWriteFaultHook(nullptr);

  EXPECT_EQ(slurp(a), "third");
  EXPECT_EQ(slurp(b), "other file");
  // The second was never written and says nothing; the newest took its place in the queue.
  EXPECT_EQ(done, (std::vector<std::string>{"first ok", "third ok", "other file ok"}));
  EXPECT_EQ(gate.opens, 3);
  for (auto id : gate.threads) EXPECT_NE(id, std::this_thread::get_id()) << "written off the main thread";
  EXPECT_FALSE(fs::exists(a + kTemporarySuffix));
  EXPECT_EQ(writesPending(), 0u);
  EXPECT_TRUE(errors.empty());
}

// The close waits for the save still being written, and its outcome is delivered there.
TEST_F(SaveWorkerTest, ClosingWaitsForTheSaveStillPending) {
  const fs::path house = dir / "house.json";
  std::ofstream(house) << "old";
  Gate gate;
  setWriteFaultHook(gate.hook());
  TOLVEN_NOW_UI_CONFIGS.list(11, 1).push_back(LayoutEntry::make("D_toy"));
  savedFloor = 1;
  bool delivered = false;
  saveRunningListsLater([&](bool ok, const std::string&) { delivered = ok; });
  gate.waitHeld();
  EXPECT_EQ(slurp(house), "old");
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.release();
  });
  finishWrites();
  opener.join();
  setWriteFaultHook(nullptr);
  EXPECT_TRUE(delivered);
  auto saved = nlohmann::json::parse(slurp(house), nullptr, false);
  ASSERT_TRUE(saved.is_object()) << slurp(house);
  EXPECT_EQ(saved["floor"], 1);
  EXPECT_EQ(saved["lists"]["11"]["1"][0]["node"], "D_toy");
}

// A process that ends with a write still queued (the program returning from main) writes it
// first.
TEST_F(SaveWorkerTest, ExitFinishesTheQueuedWrites) {
  // The child runs this test again from its start, in a fresh process (the worker's thread does
  // not survive a fork): it is handed the parent's folder.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (!std::getenv("LAVIRA_EXIT_TEST_DIR")) ::setenv("LAVIRA_EXIT_TEST_DIR", dir.c_str(), 1);
  const std::string path = (fs::path(std::getenv("LAVIRA_EXIT_TEST_DIR")) / "store.json").string();
  std::ofstream(path) << "old";
  EXPECT_EXIT(
      {
        setWriteFaultHook([](WriteStage s, const std::string&) {
          if (s == WriteStage::Open) std::this_thread::sleep_for(std::chrono::milliseconds(100));
          return false;
        });
        writeFileLater(path, "older");
        writeFileLater(path, "newest");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv("LAVIRA_EXIT_TEST_DIR");
  EXPECT_EQ(slurp(path), "newest");
  EXPECT_FALSE(fs::exists(path + kTemporarySuffix));
}

// On a single core the worker runs at idle priority (it takes only the time the steps leave),
// and a close still waits for its write; with more cores it keeps the normal priority.
TEST_F(SaveWorkerTest, OnOneCoreTheWorkerYieldsAndTheCloseStillWaitsForIt) {
  auto policyOfWrite = [](const std::string& path, const std::string& data) {
    auto policy = std::make_shared<std::atomic<int>>(-1);
    setWriteFaultHook([policy](WriteStage s, const std::string&) {
      if (s == WriteStage::Open) policy->store(sched_getscheduler(0));  // the worker's own
      return false;
    });
    writeFileLater(path, data);
    setWriteFaultHook(nullptr);
    finishWrites();
    return policy->load();
  };
  // A fresh process, pinned to one core before its worker starts.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (!std::getenv("LAVIRA_ONE_CORE_TEST_DIR")) ::setenv("LAVIRA_ONE_CORE_TEST_DIR", dir.c_str(), 1);
  const std::string pinned = (fs::path(std::getenv("LAVIRA_ONE_CORE_TEST_DIR")) / "pinned.json").string();
  EXPECT_EXIT(
      {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) std::exit(2);
        std::exit(policyOfWrite(pinned, "on one core") == SCHED_IDLE ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv("LAVIRA_ONE_CORE_TEST_DIR");
  EXPECT_EQ(slurp(pinned), "on one core");

  cpu_set_t mine;
  CPU_ZERO(&mine);
  if (sched_getaffinity(0, sizeof mine, &mine) != 0 || CPU_COUNT(&mine) < 2) GTEST_SKIP() << "this run has one core";
  const std::string here = (dir / "here.json").string();
  EXPECT_EQ(policyOfWrite(here, "more cores"), SCHED_OTHER);
  EXPECT_EQ(slurp(here), "more cores");
}

// A failing write is reported through the error handler on the main thread, at the next step,
// names the file for the exit status, leaves the old file whole, and the next good write makes
// it good.
TEST_F(SaveWorkerTest, AFailingWriteIsReportedOnTheMainThread) {
  const fs::path house = dir / "house.json";
  std::ofstream(house) << "old";
  for (WriteStage stage : {WriteStage::Open, WriteStage::Write, WriteStage::Sync, WriteStage::Rename}) {
    SCOPED_TRACE(writeStageName(stage));
    errors.clear();
    errorThreads.clear();
    setWriteFaultHook([stage](WriteStage s, const std::string&) { return s == stage; });
    saveRunningListsLater([](bool ok, const std::string& error) {
      if (!ok) eng::engine().reportError("the house could not be saved: " + error);
    });
    setWriteFaultHook(nullptr);  // the write keeps the hook it was asked with
    waitForWrites();
    EXPECT_TRUE(errors.empty()) << "not before the main thread collects it";
    eng::engine().step();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the house could not be saved: injected failure at " + std::string(writeStageName(stage))),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errorThreads[0], std::this_thread::get_id());
    EXPECT_EQ(unsavedFiles().count(house.string()), 1u);
    EXPECT_EQ(slurp(house), "old");
    EXPECT_FALSE(fs::exists(house.string() + kTemporarySuffix));
  }
  saveRunningListsLater({});
  finishWrites();
  EXPECT_TRUE(unsavedFiles().empty());
  EXPECT_NE(slurp(house), "old");
}

// The save's text is written straight from the entries by a writer of its own: it must read back
// as nlohmann's writing of the lists' JSON (escapes, floats, integers, not-finite numbers, nesting).
TEST_F(SaveWorkerTest, TheSavedTextReadsBackAsTheLists) {
  auto toy = [](Json params) { return LayoutEntry::make("D_toy", std::move(params)); };
  auto& one = TOLVEN_NOW_UI_CONFIGS.list(11, 1);
  one.push_back(toy({{"name", "quote \" back\\slash\nline\t\x01 \u00e9\u6c34"}, {"position", {1.5, -2e-7}}}));
  one.push_back(toy({{"numbers", {2.0, -0.0, 1e300, 0.1, 1.0 / 3, -7, 18446744073709551615u, INT64_MIN}},
                     {"ascii", "plain \x7f"}, {"not finite", std::numeric_limits<double>::infinity()}}));
  one.push_back(nullptr);  // skipped, as by the lists' own JSON
  auto shelf = LayoutEntry::make("S_shelf", {{"tag", 3}, {"big", 9007199254740993.0}, {"none", nullptr}});
  shelf->child.push_back(toy({{"nested", {{"deep", {1, 2, {{"x", true}}}}}}}));
  shelf->child.back()->child.push_back(toy(Json::object()));
  one.push_back(shelf);
  TOLVEN_NOW_UI_CONFIGS.list(11, 2);  // an empty floor stays an empty list
  TOLVEN_NOW_UI_CONFIGS.list(3, 10).push_back(LayoutEntry::make("R_child"));
  for (int floor : {0, 2, 1000}) {
    savedFloor = floor;
    const std::string text = runningListsText();
    // What nlohmann's own writer made of the lists' JSON, read back.
    const Json expected =
        Json::parse(Json{{"version", 1}, {"floor", floor}, {"lists", TOLVEN_NOW_UI_CONFIGS.toJson()}}.dump());
    EXPECT_EQ(Json::parse(text, nullptr, false), expected) << text;
  }
  TOLVEN_NOW_UI_CONFIGS.clear();
  EXPECT_EQ(Json::parse(runningListsText(), nullptr, false), (Json{{"version", 1}, {"floor", 1000}, {"lists", Json::object()}}));
}

}  // namespace
