// The pictures of a floor are made on the asset cache's workers before the floor is shown: a
// scripted session up the stairs and down the slide makes none on the main thread, and gives the
// same screenshot and dump as making every picture where it is asked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "program/app.h"
#include "zk/services.h"

namespace fs = std::filesystem;

namespace {

// Characters from the bar on both floors, the stairs up, the slide down.
constexpr const char* kSession =
    "drag bar:adult @1500,150\ndrag bar:child @1600,150\nwait 0.5\n"
    "drag role:child S_stairs\nwait 5\n"
    "drag bar:baby @2200,150\nwait 0.5\n"
    "drag role:child @3100,150\ndrag role:child @3700,150\ndrag role:child @4300,150\n"
    "drag role:child S_slide\nwait 5\n";

class PicturesAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lavira-ahead-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "s.txt") << kSession;
  }
  void TearDown() override {
    eng::assets().setPrefetching(true);
    eng::assets().reset();
    fs::remove_all(dir);
  }
  // A fresh run: a new data folder, a cache that has learned nothing.
  int run(const std::string& tag) {
    zk::resetServices();
    eng::assets().reset();
    fs::remove_all(dir / "data");
    return lavira::runProgram({"--headless", "--seed", "5", "--floor", "1", "--data-dir", (dir / "data").string(),
                               "--script", (dir / "s.txt").string(), "--dump", (dir / (tag + ".json")).string(),
                               "--shot", (dir / (tag + ".png")).string()});
  }
  std::string bytes(const std::string& name) {
    std::ifstream f(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(PicturesAhead, ASessionMakesNoPictureOnTheMainThread) {
  ASSERT_EQ(run("a"), 0);
  const auto counts = eng::assets().pictureCounts();
  std::string made;
  for (auto& n : counts.mainThreadNames) made += "\n  " + n;
  EXPECT_EQ(counts.madeOnMainThread, 0) << "made on the main thread (not in res/manifest/preload.json; "
                                           "run lavira_preload):" << made;
  EXPECT_EQ(counts.mainThreadWaits, 0);
  EXPECT_GT(counts.madeOnWorkers, 100);
  // Both floors were visited: the slide brought the child back down.
  auto d = nlohmann::json::parse(bytes("a.json"), nullptr, false);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["floor"], 1);
}

TEST_F(PicturesAhead, SamePixelsAndDumpAsMakingEveryPictureWhereItIsAsked) {
  ASSERT_EQ(run("ahead"), 0);
  eng::assets().setPrefetching(false);
  ASSERT_EQ(run("inplace"), 0);
  EXPECT_EQ(eng::assets().pictureCounts().madeOnWorkers, 0);
  EXPECT_GT(eng::assets().pictureCounts().madeOnMainThread, 100);
  EXPECT_EQ(bytes("ahead.json"), bytes("inplace.json"));
  const std::string ahead = bytes("ahead.png");
  EXPECT_FALSE(ahead.empty());
  EXPECT_TRUE(ahead == bytes("inplace.png")) << "the screenshots differ";
}

}  // namespace
