// lavira_preload [FILE]: plays the tour of both floors (tools/tour), with the slide down after the
// stairs up, and writes the pictures each floor asked for as the manifest's "preload" section, by
// default into res/manifest/preload.json of the source tree.
// The house makes those pictures on its workers before the floor is shown (docs/assets.md).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/filesystem.h"
#include "tour/tour.h"

namespace fs = std::filesystem;
namespace tour = lavira::tour;
using nlohmann::json;

namespace {

// Art of ours only: not the build step's screens (made ahead on their own), not the child's files.
bool kept(const std::string& n) { return !n.empty() && n[0] != '/' && !n.ends_with("/") && n.rfind("init/", 0) != 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: lavira_preload [FILE]\n");
    return 2;
  }
  const tour::Workdir work = tour::begin("lavira_preload");
  json groups = json::object();
  const int rc = tour::play(work, {.slideDown = true}, "lavira_preload: ", [&](int) {
    const json asked = eng::assets().askedByGroup();
    for (auto& [group, names] : asked.items())
      for (auto& n : names)
        if (kept(n.get<std::string>())) groups[group].push_back(n);
    return true;
  });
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
  if (rc == 0) fs::remove_all(work.dir);
  return rc;
}
