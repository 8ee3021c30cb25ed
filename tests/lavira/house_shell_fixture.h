// The house scene opened through the scene manager, the way the program and a floor change open
// it: a fresh clock, store, analytics and data folder per test, the search paths of the start
// script, and kinds that a test registers for itself and that are restored afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/scene/LaviraScene.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/touch.h"
#include "house_files.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/layout.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/services.h"
#include "zk/sound.h"
#include "zk/static_node.h"
#include "zk/store.h"

namespace houseshell {

// Registers a kind for one test and puts back what was there before.
class ScopedKind {
 public:
  ScopedKind(std::string kind, zk::ObjectFactory f) : kind_(std::move(kind)) {
    saved_ = zk::kinds().replace(kind_, std::move(f));
  }
  ~ScopedKind() {
    if (saved_) zk::kinds().replace(kind_, *saved_);
    else zk::kinds().remove(kind_);
  }
  ScopedKind(const ScopedKind&) = delete;
  ScopedKind& operator=(const ScopedKind&) = delete;

 private:
  std::string kind_;
  std::optional<zk::ObjectFactory> saved_;
};

template <class T>
zk::ObjectFactory factoryOf() {
  return [](zk::EntryPtr e) { return std::make_shared<T>(std::move(e)); };
}

class HouseShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& eng = eng::engine();
    houseshell::freshServicesWithHouseFiles();
    // The pictures stay cached across tests (placeholders are slow to draw); the manifest is
    // read again when an earlier suite loaded it without the search paths.
    if (!eng::assets().pictureSize("common/ui/back.png")) eng::assets().loadManifest("manifest.json");
    dir_ = std::filesystem::temp_directory_path() /
           ("lavira-house-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_);
    zk::setDataDir(dir_.string());
    zk::ST.open(dir_.string());
    zk::umengOP.open(dir_.string());
    eng.setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
  }
  void TearDown() override {
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    zk::resetServices();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Opens the house through the scene manager; null when it did not open.
  lavira::LaviraScene* open(const nlohmann::json& params) {
    auto s = zk::scenes().open(lavira::LaviraScene::kName, params);
    return dynamic_cast<lavira::LaviraScene*>(s.get());
  }
  lavira::LaviraScene* openFloor(int floor) { return open({{"nowIndex", floor}}); }
  static lavira::LaviraScene* running() { return dynamic_cast<lavira::LaviraScene*>(zk::scenes().running()); }
  static lavira::Main* main() { return running() ? running()->getMainLayer() : nullptr; }

  // Runs the clock until the entry transition of the running scene has finished.
  static void finishTransition() {
    for (int i = 0; i < 600 && running() && !running()->transitionFinished(); ++i) eng::engine().step();
  }

  static zk::EntryList& floorList(int floor) { return zk::TOLVEN_NOW_UI_CONFIGS.list(11, floor); }

  static std::vector<std::string> eventNames() {
    std::vector<std::string> out;
    for (auto& e : zk::umengOP.events()) out.push_back(e.name);
    return out;
  }

  std::vector<std::string> errors;

 private:
  std::filesystem::path dir_;
  static inline int counter_ = 0;
};

}  // namespace houseshell
