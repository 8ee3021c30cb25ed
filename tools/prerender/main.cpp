// lavira_prerender DIR: writes the floor change's pictures of both floors into DIR/init/ (a build
// step; see docs/house.md). Runs headless with a throwaway data folder inside DIR.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "main.h"
#include "program/prerender.h"
#include "zk/datadir.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lavira_prerender DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The house opened here must not touch the child's store, lists or analytics.
  const auto data = std::filesystem::path(dir) / "data";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  zk::setDataDir(data.string());
  // The floors' notices (kinds without a class, pictures without a size) go to a log, not the build.
  std::filesystem::create_directories(dir, ec);
  const std::string log = (std::filesystem::path(dir) / "prerender.log").string();
  if (!std::freopen(log.c_str(), "w", stderr)) std::fprintf(stdout, "lavira_prerender: no log at %s\n", log.c_str());
  if (!lavira::runStartScript()) {
    std::fprintf(stdout, "lavira_prerender: start-up failed (see %s)\n", log.c_str());
    return 1;
  }
  std::string error;
  if (!lavira::prerenderFloors(dir, &error)) {
    std::fprintf(stdout, "lavira_prerender: %s (see %s)\n", error.c_str(), log.c_str());
    return 1;
  }
  std::filesystem::remove_all(data, ec);
  std::printf("lavira_prerender: %d pictures of each floor in %s/init\n", lavira::prerenderScreens(), dir.c_str());
  return 0;
}
