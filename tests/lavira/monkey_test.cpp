#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "program/app.h"
#include "zk/character_bar.h"
#include "zk/services.h"

namespace fs = std::filesystem;

namespace {

// Every item of the house by kind and tag, over both floors and at any depth.
void countItems(const nlohmann::json& list, std::map<std::string, int>& out) {
  for (auto& e : list) {
    std::string kind = e.value("node", "");
    if (kind.rfind("D_", 0) == 0) ++out[kind + "#" + std::to_string(e["params"].value("tag", 1))];
    if (e.contains("child")) countItems(e["child"], out);
  }
}

std::map<std::string, int> itemsOf(const nlohmann::json& dump) {
  std::map<std::string, int> out;
  for (const char* f : {"1", "2"}) countItems(dump["lists"][f], out);
  return out;
}

// A child let loose on the house: random taps and drags anywhere on the screen, characters from
// the bar, floor changes by whatever lands on the stairs or the slide; then the house is left
// and opened again. No item is lost or doubled, and the program does not fail.
TEST(Monkey, RandomPlayLosesNothing) {
  fs::path dir = fs::temp_directory_path() / ("lavira-monkey-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto run = [&](std::vector<std::string> args) {
    zk::resetServices();
    args.insert(args.begin(), {"--headless", "--seed", "11", "--data-dir", (dir / "data").string()});
    return lavira::runProgram(args);
  };

  std::ofstream(dir / "first.txt") << "dump " << (dir / "before.json").string() << "\n";
  ASSERT_EQ(run({"--floor", "2", "--script", (dir / "first.txt").string()}), 0);

  std::mt19937 rng(5);
  auto coord = [&](int lo, int hi) { return std::to_string(lo + int(rng() % unsigned(hi - lo))); };
  for (int session = 0; session < 3; ++session) {
    std::ostringstream s;
    s << "wait 1\n";
    for (int i = 0; i < 120; ++i) {
      switch (rng() % 5) {
        case 0: s << "tap " << coord(0, 1024) << " " << coord(0, 768) << "\n"; break;
        case 1: {
          // A finger on an icon's place: the bar may be away for a floor change, as a child finds it.
          const float left = (1024 - zk::CharacterBar::kSlot * 6) / 2;
          s << "drag " << left + zk::CharacterBar::kSlot * (float(rng() % 6) + 0.5f) << " " << 768 - zk::CharacterBar::kHeight / 2
            << " " << coord(0, 1024) << " " << coord(200, 700) << " 0.4\n";
          break;
        }
        case 2: s << "wait " << (rng() % 20) / 10.0 << "\n"; break;
        default:
          s << "drag " << coord(0, 1024) << " " << coord(0, 768) << " " << coord(0, 1024) << " " << coord(0, 768)
            << " " << (rng() % 10) / 10.0 << "\n";
      }
    }
    s << "wait 4\n";
    std::ofstream(dir / "play.txt") << s.str();
    ASSERT_EQ(run({"--script", (dir / "play.txt").string()}), 0) << "session " << session;
  }

  std::ofstream(dir / "last.txt") << "dump " << (dir / "after.json").string() << "\n";
  ASSERT_EQ(run({"--script", (dir / "last.txt").string()}), 0);
  auto read = [&](const char* name) {
    std::ifstream f(dir / name);
    return nlohmann::json::parse(f);
  };
  EXPECT_EQ(itemsOf(read("after.json")), itemsOf(read("before.json")));
  fs::remove_all(dir);
}

}  // namespace
