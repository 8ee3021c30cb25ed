/*
 * Runs the start script and the module's first initialisation against a temporary directory, with
 * the log, the reported errors and the names of run steps collected in the fixture. Some tests
 * swap the script's steps for recorders, so order and error handling show without a real start;
 * others run the default script or gameInit and then read the store. The services, the store and
 * the game are shared by the whole process, so setup and teardown both reset services and clear
 * errors around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include "com/DataConfigLavira.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "error_handler.h"
#include "game_init.h"
#include "main.h"
#include "zk/datadir.h"
#include "zk/host.h"
#include "zk/services.h"
#include "zk/store.h"

namespace fs = std::filesystem;
using namespace lavira;

namespace {

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::resetServices();
    clearReportedErrors();
    zk::setLogSink([this](std::string_view t) { log.emplace_back(t); });
    eng::files().setLogSink([this](std::string_view t) { log.emplace_back(t); });
    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/lavira-startup-XXXXXX";
    dir = mkdtemp(tmpl);
    eng::files().setRoot(dir.string());  // no packs there
    zk::ST.open(dir.string());
  }
  void TearDown() override {
    game.reset();
    zk::resetServices();
    clearReportedErrors();
    // Removed last, after the game and services that may still use it have been reset.
    fs::remove_all(dir);
  }

  // A start script whose steps only note that they ran; step `throwAt` throws.
  StartScript recording(int throwAt = -1) {
    StartScript s = defaultStartScript();
    for (size_t i = 0; i < s.steps.size(); ++i) {
      // The index and name are captured by value, since the lambda runs after the loop has ended.
      // The name is noted before the throw, so a failing step still counts as run.
      s.steps[i].run = [this, i, throwAt, name = s.steps[i].name] {
        ran.push_back(name);
        if (static_cast<int>(i) == throwAt) throw std::runtime_error(name + " failed");
      };
    }
    // Startup is separate from the steps, so throwAt cannot select it.
    s.startup = [this] { ran.push_back("startup"); };
    return s;
  }
  std::vector<std::string> linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& l : log)
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }

  fs::path dir;
  std::vector<std::string> log, ran;
};

TEST_F(StartupTest, StartScriptPreparesFilesThenRunsTheStepsInOrder) {
  ASSERT_TRUE(runStartScript(recording()));
  EXPECT_FALSE(eng::files().notFoundNotices());
  EXPECT_EQ(eng::files().searchPaths(), (std::vector<std::string>{"src/", "res/"}));
  // The packs are tried in order; missing ones are logged and start-up goes on.
  auto packs = linesStartingWith("[start] pack ");
  ASSERT_EQ(packs.size(), 3u);
  EXPECT_NE(packs[0].find("res/box.bin"), std::string::npos);
  EXPECT_NE(packs[1].find("res/zk.bin"), std::string::npos);
  EXPECT_NE(packs[2].find("res/game.bin"), std::string::npos);
  EXPECT_EQ(ran, (std::vector<std::string>{"config", "engine.init", "framework.init", "zedazazazez.init", "game",
                                           "startup"}));
  // The prefix also matches the pack lines: 3 packs plus 5 steps and startup make 9.
  EXPECT_EQ(linesStartingWith("[start] ").size(), 3u + ran.size());
  EXPECT_TRUE(reportedErrors().empty());

  // The handler is the engine's error hook from now on.
  eng::engine().reportError("late");
  EXPECT_EQ(reportedErrors(), std::vector<std::string>{"[nullScene]late"});
}

TEST_F(StartupTest, AnErrorEndsTheProtectedStartAfterTheHandler) {
  const std::vector<std::string> all = {"config", "engine.init", "framework.init", "zedazazazez.init", "game"};
  for (int at = 0; at < static_cast<int>(all.size()); ++at) {
    SCOPED_TRACE(all[at]);
    ran.clear();
    clearReportedErrors();
    EXPECT_FALSE(runStartScript(recording(at)));
    // With at = 2 this expects config, engine.init and framework.init: the failing step is
    // included and nothing after it runs.
    EXPECT_EQ(ran, std::vector<std::string>(all.begin(), all.begin() + at + 1));
    EXPECT_EQ(reportedErrors(), std::vector<std::string>{"[nullScene]" + all[at] + " failed"});
  }
  // And in startup itself.
  StartScript s = recording();
  s.startup = [] { throw std::runtime_error("no game"); };
  clearReportedErrors();
  EXPECT_FALSE(runStartScript(s));
  EXPECT_EQ(reportedErrors(), std::vector<std::string>{"[nullScene]no game"});
}

TEST_F(StartupTest, DefaultStartLoadsTheModuleWithItsDefaults) {
  zk::setDataDir(dir.string());
  ASSERT_TRUE(runStartScript());
  zk::setDataDir("");
  ASSERT_TRUE(game);
  EXPECT_EQ(game->TAG, "game");
  for (const char* key : kDefaultOneKeys) EXPECT_EQ(zk::ST.getNumber(key), 1.0) << key;
  // Must precede the file check, which could otherwise run before a pending write reaches the
  // disk.
  zk::finishWrites();
  EXPECT_TRUE(fs::exists(dir / zk::Store::kFileName));
}

TEST_F(StartupTest, DefaultsAreWrittenOnlyWhereTheStoreHasNoNumber) {
  struct Case {
    std::map<std::string, double> stored;
    std::map<std::string, double> expected;
  };
  // A stored 0 counts as a number, so the second case keeps it while the other two keys become 1.
  const Case cases[] = {
      {{}, {{"TOLVEN_FIRSET_ENTER_SCENE11", 1}, {"DRAW_BOARD_INDEX", 1}, {"LAVIRA_CAKE_INDEX", 1}}},
      {{{"LAVIRA_CAKE_INDEX", 0}}, {{"TOLVEN_FIRSET_ENTER_SCENE11", 1}, {"DRAW_BOARD_INDEX", 1}, {"LAVIRA_CAKE_INDEX", 0}}},
      {{{"TOLVEN_FIRSET_ENTER_SCENE11", 0}, {"DRAW_BOARD_INDEX", 9}, {"LAVIRA_CAKE_INDEX", 4}, {"LVR_SOUND_STATUS", 1}},
       {{"TOLVEN_FIRSET_ENTER_SCENE11", 0}, {"DRAW_BOARD_INDEX", 9}, {"LAVIRA_CAKE_INDEX", 4}, {"LVR_SOUND_STATUS", 1}}},
  };
  for (const Case& c : cases) {
    zk::ST.reset();
    for (auto& [k, v] : c.stored) zk::ST.setNumber(k, v);
    zk::ST.open(dir.string());  // a new run
    gameInit();
    zk::ST.open(dir.string());  // and what that run left on disk
    // Compares the whole map, so an unexpected extra key fails too.
    EXPECT_EQ(zk::ST.numbers(), c.expected);
  }
}

TEST_F(StartupTest, EveryRunStartsWithNoPuzzlePiecePlaced) {
  gameInit();
  PUZZLES_CONFIG[0][0] = true;
  // With 60 flags in all, index [4][11] implies 5 rows of 12, so the first and last flags are the
  // ones set.
  PUZZLES_CONFIG[4][11] = true;
  gameInit();
  int placed = 0, flags = 0;
  for (auto& puzzle : PUZZLES_CONFIG)
    for (bool piece : puzzle) placed += piece, ++flags;
  EXPECT_EQ(flags, 60);
  EXPECT_EQ(placed, 0);
}

}  // namespace
