// lavira_preload [FILE]: plays a tour of both floors (every character kind from the bar, the
// popups, the board game, the stairs up and the slide down) and writes the pictures each floor asked for as the
// manifest's "preload" section, by default into res/manifest/preload.json of the source tree.
// The house makes those pictures on its workers before the floor is shown (docs/assets.md).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/filesystem.h"
#include "program/app.h"
#include "zk/services.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kTour1 =
    "tap S_puzzle\nwait 1.2\ntap popup:close\nwait 1\n"
    "tap S_cake_tray\nwait 1.2\ntap popup:close\nwait 1\n"
    "tap S_drawBorad\nwait 1.2\ntap popup:close\nwait 1\n"
    "drag bar:adult @1500,150\ndrag bar:child @1600,150\ndrag bar:baby @1700,150\n"
    "drag bar:capsule @1800,150\ndrag bar:lvFather @1900,150\ndrag bar:lvMother @2000,150\nwait 0.5\n"
    "drag role:child S_stairs\nwait 5\n"
    "drag role:child @3100,150\ndrag role:child @3700,150\ndrag role:child @4300,150\ndrag role:child S_slide\nwait 5\n";
const char* const kTour2 =
    "drag bar:adult @1500,150\ndrag bar:child @1600,150\ndrag bar:baby @1700,150\n"
    "drag bar:capsule @1800,150\ndrag bar:lvFather @1900,150\ndrag bar:lvMother @2000,150\nwait 0.5\n"
    "tap S_monopoly\nwait 1.5\n";

// Art of ours only: not the build step's screens (made ahead on their own), not the child's files.
bool kept(const std::string& n) { return !n.empty() && n[0] != '/' && !n.ends_with("/") && n.rfind("init/", 0) != 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: lavira_preload [FILE]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path dir = fs::temp_directory_path() / ("lavira-preload-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string log = (dir / "house.log").string();
  if (!std::freopen(log.c_str(), "w", stderr)) std::printf("lavira_preload: no log at %s\n", log.c_str());

  json groups = json::object();
  int rc = 0;
  const char* tours[] = {kTour1, kTour2};
  for (int floor = 1; floor <= 2; ++floor) {
    const fs::path script = dir / ("tour" + std::to_string(floor) + ".txt");
    std::ofstream(script) << tours[floor - 1];
    zk::resetServices();
    eng::assets().reset();
    int r = lavira::runProgram({"--headless", "--seed", "3", "--reset", "--floor", std::to_string(floor), "--data-dir",
                                (dir / "data").string(), "--script", script.string()});
    if (r != 0) {
      std::printf("lavira_preload: the tour of floor %d ended with status %d (notices in %s)\n", floor, r, log.c_str());
      rc = 1;
    }
    const json asked = eng::assets().askedByGroup();
    for (auto& [group, names] : asked.items())
      for (auto& n : names)
        if (kept(n.get<std::string>())) groups[group].push_back(n);
  }
  for (auto& [group, names] : groups.items()) {
    std::set<std::string> unique(names.begin(), names.end());
    names = json(std::vector<std::string>(unique.begin(), unique.end()));
  }
  const std::string out = argc == 2 ? argv[1] : (fs::path(eng::files().root()) / "res/manifest/preload.json").string();
  json file = {{"about", "The pictures each floor asks for, made on the picture workers before the floor is shown "
                         "(docs/assets.md). Written by lavira_preload from a tour of both floors; a picture left "
                         "out is made when asked for and remembered for the rest of the run."},
               {"preload", groups}};
  std::ofstream f(out);
  f << file.dump(1) << "\n";
  if (!f) {
    std::printf("lavira_preload: cannot write %s\n", out.c_str());
    return 1;
  }
  size_t total = 0;
  for (auto& [group, names] : groups.items()) total += names.size();
  std::printf("lavira_preload: %zu pictures of %zu floors in %s\n", total, groups.size(), out.c_str());
  if (rc == 0) fs::remove_all(dir);
  return rc;
}
