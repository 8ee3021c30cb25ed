// The upper floor with its TV on the flight programme (plane, four columns and four clouds
// drifting inside the screen's clip, the programme sound running). Budgets (Release build):
//   BM_StepUpperFloorTvFlight     one engine step                                       0.5 ms
//   BM_RenderUpperFloorTvFlight   a headless 1024 x 768 frame with the TV in view, the
//                                 clip composed on the CPU                               8 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_tv.h"
#include "app/lavira/scene/LaviraScene.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/soft_renderer.h"
#include "engine/touch.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/layout.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

zk::LayoutEntry* findEntry(zk::EntryList& list, const std::string& kind) {
  for (auto& e : list) {
    if (e->node == kind) return e.get();
    if (auto* c = findEntry(e->child, kind)) return c;
  }
  return nullptr;
}

template <class T>
T* findNode(eng::Node* n) {
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (auto& c : n->children())
    if (auto* t = findNode<T>(c.get())) return t;
  return nullptr;
}

// The upper floor from its table, the TV on programme 3, scrolled to it; errors counted.
struct TvHouse : bench::QuietHouse {
  TvHouse() : QuietHouse("screens") {
    lavira::fillFloorFromTable(2);
    findEntry(zk::TOLVEN_NOW_UI_CONFIGS.list(11, 2), "S_tv")->params.set("status", 3);
    zk::scenes().open("lavira", {{"nowIndex", 2}});
    eng::engine().advance(1);
    tv = findNode<lavira::S_tv>(eng::engine().runningScene().get());
    if (tv) {
      const float x = zk::OrviTool.rootNode()->convertToNodeSpace(tv->worldPosition()).x;
      lavira::Main::current()->_bg->setPosition(zk::V.w_2 - x * zk::TOLVEN_BG_SCALE2, 0);
    }
  }
  bool ready() const { return tv && tv->_status == 3 && tv->_plane.lock(); }
  lavira::S_tv* tv = nullptr;
};

void BM_StepUpperFloorTvFlight(benchmark::State& state) {
  TvHouse house;
  if (!house.ready()) {
    state.SkipWithError("no TV on its flight programme");
    return;
  }
  for (auto _ : state) eng::engine().step();
  state.counters["flying"] = house.tv->_plane.lock() ? 1 : 0;
  state.counters["errors"] = house.errors;
}

void BM_RenderUpperFloorTvFlight(benchmark::State& state) {
  TvHouse house;
  if (!house.ready()) {
    state.SkipWithError("no TV on its flight programme");
    return;
  }
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  for (auto _ : state) {
    r.renderFrame(eng::engine().runningScene().get());
    benchmark::DoNotOptimize(img->data());
  }
}

}  // namespace

BENCHMARK(BM_StepUpperFloorTvFlight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderUpperFloorTvFlight)->Unit(benchmark::kMillisecond);
