// lavira_art_check: the house's pictures against the drawings in res/ (docs/art.md).
//
//   lavira_art_check [--drawings] [--tour] [--list]
//
// It plays the tour of both floors (tools/tour: every character kind from the bar, the three
// popups, the board game, the stairs to the other floor) and gathers the picture names from the manifests (pictures
// and every frame of each frame folder), from the layout tables' picture parameters and from what
// the asset cache was asked for during the tour.
//   --drawings  every name has a drawing: res/<name> or res/<name .svg for .png>
//   --tour      the tour made no placeholder
// Without either option both are checked. Prints what is wrong (with --list, every name and where
// it came from) and exits 1 when anything is, else 0.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/filesystem.h"
#include "tour/tour.h"

namespace fs = std::filesystem;
namespace tour = lavira::tour;
using nlohmann::json;

namespace {

std::string stripPrefix(std::string n) {
  for (const char* p : {"res/", "src/", "./"})
    if (n.rfind(p, 0) == 0) n = n.substr(std::string(p).size());
  return n;
}

json readJson(const fs::path& p) {
  std::ifstream f(p);
  return json::parse(f, nullptr, false, true);
}

struct Names {
  std::map<std::string, std::set<std::string>> from;  // name -> where it came from
  void add(const std::string& n, const std::string& where) { from[stripPrefix(n)].insert(where); }
};

void manifestNames(const fs::path& res, const std::string& file, Names& out, int depth = 0) {
  json m = readJson(res / file);
  if (!m.is_object() || depth > 8) {
    std::printf("cannot read %s\n", file.c_str());
    return;
  }
  if (m.contains("pictures") && m["pictures"].is_object())
    for (auto& [k, v] : m["pictures"].items()) out.add(k, file);
  if (m.contains("frames") && m["frames"].is_object())
    for (auto& [k, v] : m["frames"].items()) {
      int n = v.is_object() && v.contains("count") && v["count"].is_number_integer() ? v["count"].get<int>() : 0;
      for (int i = 1; i <= n; ++i) out.add(k + std::to_string(i) + ".png", file);
    }
  if (m.contains("include") && m["include"].is_array())
    for (auto& inc : m["include"])
      if (inc.is_string()) manifestNames(res, inc.get<std::string>(), out, depth + 1);
}

void layoutNames(const json& j, const std::string& table, Names& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s.size() > 4 && s.ends_with(".png")) out.add(s, table);
  } else if (j.is_array() || j.is_object()) {
    for (auto& v : j) layoutNames(v, table, out);
  }
}

// The build step's screens and the child's own files (photos, drawings) are not art of ours.
bool isArt(const std::string& n) { return !n.empty() && n[0] != '/' && !n.ends_with("/"); }

bool hasDrawing(const fs::path& res, const std::string& n) {
  if (fs::exists(res / n)) return true;
  if (n.ends_with(".png") && fs::exists(res / (n.substr(0, n.size() - 4) + ".svg"))) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  bool drawings = false, tour = false, list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--drawings") drawings = true;
    else if (a == "--tour") tour = true;
    else if (a == "--list") list = true;
    else {
      std::fprintf(stderr, "usage: lavira_art_check [--drawings] [--tour] [--list]\n");
      return 2;
    }
  }
  if (!drawings && !tour) drawings = tour = true;
  const tour::Workdir work = tour::begin("lavira_art_check");

  Names names;
  std::set<std::string> placeholders;
  int rc = tour::play(work, {}, "", [&](int floor) {
    // A tour that built nothing would check nothing: the floor's own backdrop must have been asked for.
    const std::string backdrop = floor == 1 ? "floor1/background/1.png" : "floor2/background/screen1/sky.png";
    bool sawFloor = false;
    for (auto& n : eng::assets().requestedPictures()) {
      names.add(n, "tour of floor " + std::to_string(floor));
      sawFloor = sawFloor || stripPrefix(n) == backdrop;
    }
    if (!sawFloor) std::printf("the tour of floor %d never asked for %s: no house was built\n", floor, backdrop.c_str());
    for (auto& n : eng::assets().placeholdersMade())
      if (isArt(stripPrefix(n))) placeholders.insert(stripPrefix(n));
    return sawFloor;
  });

  const fs::path root = eng::files().root();
  const fs::path res = root / "res";
  manifestNames(res, "manifest.json", names);
  for (const char* t : {"src/app/lavira/Config1.json", "src/app/lavira/Config2.json"})
    layoutNames(readJson(root / t), fs::path(t).filename().string(), names);

  int missing = 0, total = 0;
  for (auto& [n, from] : names.from) {
    if (!isArt(n)) continue;
    ++total;
    bool ok = hasDrawing(res, n);
    if (list || (drawings && !ok)) {
      std::string where;
      for (auto& w : from) where += (where.empty() ? "" : ", ") + w;
      std::printf("%s %s  (%s)\n", ok ? "drawn  " : "MISSING", n.c_str(), where.c_str());
    }
    if (!ok) ++missing;
  }
  if (drawings) {
    std::printf("%d of %d pictures without a drawing\n", missing, total);
    if (missing) rc = 1;
  }
  if (tour) {
    for (auto& n : placeholders) std::printf("PLACEHOLDER %s\n", n.c_str());
    std::printf("%zu placeholders made on the tour\n", placeholders.size());
    if (!placeholders.empty()) rc = 1;
  }
  fs::remove_all(work.dir);
  return rc;
}
