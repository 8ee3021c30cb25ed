#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/prerendered.h"
#include "engine/engine.h"
#include "program/app.h"
#include "zk/scene_manager.h"
#include "zk/services.h"

namespace fs = std::filesystem;

namespace {

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lavira-run-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  nlohmann::json read(const std::string& name) {
    std::ifstream f(dir / name);
    return nlohmann::json::parse(f, nullptr, false);
  }
  int run(std::vector<std::string> args) {
    zk::resetServices();
    args.insert(args.begin(), {"--headless", "--seed", "3", "--data-dir", (dir / "data").string()});
    return lavira::runProgram(args);
  }

  fs::path dir;
};

TEST_F(ProgramRun, FirstRunDumpHoldsTheDefaults) {
  auto script = write("s.txt", "wait 0.5\ndump " + (dir / "d.json").string() + "\n");
  ASSERT_EQ(run({"--floor", "2", "--script", script}), 0);
  auto d = read("d.json");
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["floor"], 2);
  EXPECT_EQ(d["store"], (nlohmann::json{{"DRAW_BOARD_INDEX", 1}, {"LAVIRA_CAKE_INDEX", 1},
                                         {"LVR_SOUND_STATUS", 2}, {"TOLVEN_FIRSET_ENTER_SCENE11", 1}}));
  EXPECT_EQ(d["lists"]["2"].size(), 47u);
  EXPECT_EQ(d["puzzles"].size(), 5u);
  EXPECT_EQ(d["puzzles"][0], nlohmann::json(std::vector<bool>(12, false)));
  EXPECT_TRUE(d["analytics"].is_array());
  EXPECT_TRUE(d["errors"].is_array());
  // The first command waits until the house takes touches: the scene's entry, then the reveal.
  EXPECT_NEAR(d["clock"].get<double>(), zk::SceneManager::kTransitionSeconds + lavira::Main::kRevealDelay + 0.5, 1e-6);
}

TEST_F(ProgramRun, WhatTheChildMovedIsThereInTheNextRun) {
  auto script = write("s.txt", "wait 1\ndrag D_coin @1800,170\nwait 0.2\ndump " + (dir / "a.json").string() + "\n");
  ASSERT_EQ(run({"--floor", "2", "--script", script}), 0);
  nlohmann::json before;
  auto a = read("a.json");
  for (auto& e : a["lists"]["2"])
    if (e["node"] == "D_coin") before = e;
  ASSERT_TRUE(before.is_object());
  EXPECT_NE(before["params"]["position"], nlohmann::json::array({1930.6, 140.6}));

  auto again = write("t.txt", "dump " + (dir / "b.json").string() + "\n");
  ASSERT_EQ(run({"--script", again}), 0);
  auto b = read("b.json");
  EXPECT_EQ(b["floor"], 2);  // opens where it was left
  bool found = false;
  for (auto& e : b["lists"]["2"])
    if (e["node"] == "D_coin") found = e["params"]["position"] == before["params"]["position"];
  EXPECT_TRUE(found);
}

TEST_F(ProgramRun, ACharacterDraggedFromTheBarStaysInTheHouse) {
  auto script = write("s.txt", "wait 1\ndrag bar:child @1500,180 1\nwait 0.3\ndrag role:child @1700,200\n");
  ASSERT_EQ(run({"--floor", "2", "--script", script, "--dump", (dir / "d.json").string()}), 0);
  auto d = read("d.json");
  int children = 0;
  for (auto& e : d["lists"]["2"])
    if (e["node"] == "R_child") {
      ++children;
      EXPECT_NEAR(e["params"]["position"][0].get<double>(), 1700, 1);
    }
  EXPECT_EQ(children, 1);
}

TEST_F(ProgramRun, BadRequestsStopBeforeTouchingTheDataFolder) {
  EXPECT_EQ(run({"--floor", "7"}), 2);
  EXPECT_EQ(run({"--script", write("bad.txt", "tap 1 2\nfly away\n")}), 2);
  EXPECT_EQ(run({"--script", (dir / "missing.txt").string()}), 2);
  EXPECT_FALSE(fs::exists(dir / "data"));
  // A selector that names nothing stops the run with its line.
  EXPECT_EQ(run({"--script", write("sel.txt", "wait 0.1\ntap S_nothing_like_this\n")}), 1);
}

// A save that fails is reported through the error handler, shows in the dump's errors and in the
// exit status, and leaves the files already there as they were.
TEST_F(ProgramRun, ASaveThatFailsShowsInTheDumpAndTheExitStatus) {
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto mentions = [](const nlohmann::json& errors, const std::string& what) {
    for (auto& e : errors)
      if (e.is_string() && e.get<std::string>().find(what) != std::string::npos) return true;
    return false;
  };
  const std::string dump = (dir / "d.json").string();
  const auto script = write("s.txt", "wait 0.5\n");

  // The data folder cannot be made: its parent is a regular file (this holds for root too).
  std::ofstream(dir / "data") << "not a folder";
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"--floor", "2", "--script", script, "--dump", dump}), lavira::kUnsavedStatus);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("could not be saved"), std::string::npos) << err;
  auto d = read("d.json");
  EXPECT_TRUE(mentions(d["errors"], "could not save the store")) << d["errors"];
  EXPECT_TRUE(mentions(d["errors"], "the house could not be saved")) << d["errors"] << " (the save at close)";
  EXPECT_EQ(d["lists"]["2"].size(), 47u) << "the rest of the dump is there";

  // A house saved before; now its writes fail (a folder stands where the temporary would go).
  fs::remove(dir / "data");
  ASSERT_EQ(run({"--floor", "2", "--script", script}), 0);
  const fs::path house = dir / "data" / "house.json", store = dir / "data" / "store.json";
  const std::string houseBefore = slurp(house), storeBefore = slurp(store);
  ASSERT_FALSE(houseBefore.empty());
  fs::create_directory(dir / "data" / "house.json.tmp");
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"--floor", "1", "--script", script, "--dump", dump}), lavira::kUnsavedStatus);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("house.json"), std::string::npos) << err;
  EXPECT_TRUE(mentions(read("d.json")["errors"], "house.json.tmp")) << read("d.json")["errors"];
  EXPECT_EQ(slurp(house), houseBefore) << "the old house is whole";
  EXPECT_EQ(slurp(store), storeBefore);

  // Once it can be written again the run ends well; the house is the one last saved (floor 2).
  fs::remove(dir / "data" / "house.json.tmp");
  EXPECT_EQ(run({"--script", script, "--dump", dump}), 0);
  EXPECT_EQ(read("d.json")["floor"], 2);
}

}  // namespace

// The pictures made on the first run are kept in the data folder; a returning start reads them
// back and shows the very same house, and a damaged entry costs nothing but its making again.
TEST_F(ProgramRun, AReturningStartShowsTheSameHouseFromItsKeptPictures) {
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const fs::path kept = dir / "data" / lavira::kPictureCacheFolder;
  nlohmann::json errors;  // of the first run: the handler's list outlives a run in this process
  auto shotOf = [&](const std::string& name) {
    const auto script = write(name + ".txt", "wait 0.5\nshot " + (dir / (name + ".png")).string() + "\n");
    EXPECT_EQ(run({"--floor", "1", "--script", script, "--dump", (dir / (name + ".json")).string()}), 0);
    if (errors.is_null()) errors = read(name + ".json")["errors"];
    EXPECT_EQ(read(name + ".json")["errors"], errors) << "nothing for the child to see";
    return slurp(dir / (name + ".png"));
  };
  auto entries = [&] {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(kept))
      if (e.path().extension() == ".px") out.push_back(e.path());
    return out;
  };
  const std::string cold = shotOf("cold");
  ASSERT_FALSE(cold.empty());
  const auto made = entries();
  EXPECT_GT(made.size(), 100u);
  EXPECT_EQ(shotOf("warm"), cold);
  for (size_t i = 0; i < made.size(); i += 7) fs::resize_file(made[i], fs::file_size(made[i]) / 2);
  EXPECT_EQ(shotOf("damaged"), cold);
  EXPECT_EQ(entries().size(), made.size());  // made again and kept again
  // Nothing of ours is left half written.
  for (auto& e : fs::directory_iterator(kept)) EXPECT_NE(e.path().extension(), ".tmp") << e.path();

  // Shipped by the build next to the program (here: what these runs kept): the first run on a
  // new data folder reads them, shows the same house and keeps none of its own for them.
  const std::string before = lavira::prerenderedDir();
  fs::create_directories(dir / "ship");
  fs::rename(kept, dir / "ship" / "pictures");
  lavira::setPrerenderedDir((dir / "ship").string());
  fs::remove_all(dir / "data");
  EXPECT_EQ(shotOf("shipped"), cold);
  lavira::setPrerenderedDir(before);
  EXPECT_TRUE(!fs::exists(kept) || entries().empty());
}
