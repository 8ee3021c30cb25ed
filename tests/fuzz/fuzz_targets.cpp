// In-process fuzz targets (libFuzzer, clang; the fuzz preset) for every reader of outside data.
// One source, one binary per target: FUZZ_TARGET picks the reader. tools/fuzz TARGET SECONDS.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/json_bounds.h"
#include "program/script.h"
#include "zk/datadir.h"
#include "zk/layout.h"
#include "zk/store.h"

namespace fs = std::filesystem;

namespace {

// A data folder of this process, emptied before each input.
const fs::path& folder() {
  static const fs::path d = [] {
    fs::path p = fs::temp_directory_path() / ("lavira-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(p);
    eng::engine().setErrorHook([](std::string_view) {});  // reports are expected; only faults count
    eng::files().setLogSink([](std::string_view) {});
    eng::files().setNotFoundNotices(false);
    eng::files().setRoot(p.string());
    zk::setDataDir(p.string());
    return p;
  }();
  return d;
}

void fresh() {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
}

void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  folder();
#if FUZZ_TARGET == 1  // store
  fresh();
  write(folder() / zk::Store::kFileName, text);
  zk::ST.open(folder().string());
  zk::ST.setNumber("fuzz", 1);
#elif FUZZ_TARGET == 2  // house
  fresh();
  write(zk::runningListsPath(), text);
  bool damaged = false;
  if (zk::loadRunningLists(&damaged)) zk::saveRunningLists();
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
#elif FUZZ_TARGET == 3  // layout table
  std::string why;
  if (auto j = eng::parseJsonBounded(text, &why); j && zk::countJsonEntries(*j) <= zk::kMaxEntries) {
    std::vector<std::string> errors;
    auto list = zk::LayoutEntry::listFromJson(*j, &errors);
    for (auto& e : list) (void)e->params.integer("z"), (void)e->params.point("position");
    (void)zk::LayoutEntry::listToJson(list).dump();
  }
#elif FUZZ_TARGET == 4  // manifest
  fresh();
  write(folder() / "manifest.json", text);
  eng::assets().reset();
  eng::assets().loadManifest("manifest.json");
  (void)eng::assets().pictureSize("floor1/static/bed.png");
  (void)eng::assets().particleDefinition("sparkle");
#elif FUZZ_TARGET == 5  // script
  auto parsed = lavira::parseScript(text, "fuzz.txt");
  for (auto& c : parsed.script.commands) (void)c.from.text();
#else
#error "FUZZ_TARGET: 1 store, 2 house, 3 layout, 4 manifest, 5 script"
#endif
  return 0;
}
