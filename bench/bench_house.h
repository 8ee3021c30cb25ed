// What every house benchmark starts from: the services reset, the start script's search paths
// and manifest, a throwaway data folder, errors counted instead of printed.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "app/lavira/layer/MainLayer.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/layout.h"
#include "zk/scene_manager.h"
#include "zk/services.h"
#include "zk/store.h"

namespace bench {

struct QuietHouse {
  explicit QuietHouse(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / ("lavira-bench-" + name + "-" + std::to_string(::getpid()))) {
    zk::resetServices();
    auto& files = eng::files();
    files.setNotFoundNotices(false);
    files.addSearchPath("src/");
    files.addSearchPath("res/");
    files.setLogSink([](std::string_view) {});
    eng::assets().loadManifest("manifest.json");
    zk::setDataDir(dir.string());
    zk::ST.open(dir.string());
    zk::umengOP.open(dir.string());
    eng::engine().setErrorHook([this](std::string_view) { ++errors; });
    zk::TOLVEN_NOW_UI_CONFIGS.clear();
  }
  ~QuietHouse() {
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    zk::scenes().reset();
    zk::setDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Every node of kind T in the open house, in tree order.
  template <class T>
  static std::vector<T*> all() {
    std::vector<T*> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
      if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
      for (auto& c : n->children()) walk(c.get());
    };
    if (auto* m = lavira::Main::current()) walk(m);
    return out;
  }

  QuietHouse(const QuietHouse&) = delete;
  QuietHouse& operator=(const QuietHouse&) = delete;

  std::filesystem::path dir;
  int errors = 0;
};

}  // namespace bench
