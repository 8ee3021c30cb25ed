/*
 * Runs the house headless through a scripted visit to each of the two floors and hands control
 * back after each one. A tool calls begin first, for a scratch folder and a log, then play, which
 * writes each floor's script into that folder and runs the program on it. The callback reads what
 * the run left in the shared asset cache. The caller removes the folder.
 */
#include "tour/tour.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "engine/assets.h"
#include "program/app.h"
#include "zk/services.h"

namespace fs = std::filesystem;

namespace lavira::tour {

namespace {
const char* const kBar =
    "drag bar:adult @1500,150\ndrag bar:child @1600,150\ndrag bar:baby @1700,150\n"
    "drag bar:capsule @1800,150\ndrag bar:lvFather @1900,150\ndrag bar:lvMother @2000,150\nwait 0.5\n";
const char* const kPopups =
    "tap S_puzzle\nwait 1.2\ntap popup:close\nwait 1\n"
    "tap S_cake_tray\nwait 1.2\ntap popup:close\nwait 1\n"
    "tap S_drawBorad\nwait 1.2\ntap popup:close\nwait 1\n";
const char* const kUpstairs = "drag role:child S_stairs\nwait 5\n";
const char* const kDownTheSlide =
    "drag role:child @3100,150\ndrag role:child @3700,150\ndrag role:child @4300,150\ndrag role:child S_slide\nwait 5\n";
const char* const kBoardGame = "tap S_monopoly\nwait 1.5\n";
}  // namespace

// kBar precedes kUpstairs because the stairs step drags role:child, which the bar has to supply
// first. slideDown matters for floor 1 only.
std::string script(int floor, const Options& options) {
  if (floor != 1) return std::string(kBar) + kBoardGame;
  std::string s = std::string(kPopups) + kBar + kUpstairs;
  if (options.slideDown) s += kDownTheSlide;
  return s;
}

// Redirects stderr to the log for the rest of the process, so a tool's own messages belong on
// stdout.
Workdir begin(const std::string& tool) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Workdir w;
  w.dir = fs::temp_directory_path() / (tool + "-" + std::to_string(::getpid()));
  fs::remove_all(w.dir);
  fs::create_directories(w.dir);
  w.log = (w.dir / "house.log").string();
  if (!std::freopen(w.log.c_str(), "w", stderr)) std::printf("%s: no log at %s\n", tool.c_str(), w.log.c_str());
  return w;
}

int play(const Workdir& work, const Options& options, const std::string& who,
         const std::function<bool(int floor)>& floorDone) {
  int rc = 0;
  for (int floor = 1; floor <= 2; ++floor) {
    const fs::path file = work.dir / ("tour" + std::to_string(floor) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // runProgram opens it.
    std::ofstream(file) << script(floor, options);
    // Resetting before the run, not after it, leaves the cache's records for floorDone to read.
    zk::resetServices();
    eng::assets().reset();
    const int r = lavira::runProgram({"--headless", "--seed", "3", "--reset", "--floor", std::to_string(floor),
                                      "--data-dir", (work.dir / "data").string(), "--script", file.string()});
    if (r != 0) {
      std::printf("%sthe tour of floor %d ended with status %d (notices in %s)\n", who.c_str(), floor, r,
                  work.log.c_str());
      rc = 1;
    }
    // Called even when the run failed; either failure makes the result 1, and the next floor is
    // still played.
    if (!floorDone(floor)) rc = 1;
  }
  return rc;
}

}  // namespace lavira::tour
