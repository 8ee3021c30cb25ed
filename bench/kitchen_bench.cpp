// The kitchen appliances at work on the ground floor as the house opens it. Budget (Release
// build):
//   BM_StepGroundFloorKitchenBusy  one engine step of the ground floor with the dishwasher
//                                  washing (its dishes bobbing) and the oven baking and
//                                  glowing                                              0.5 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_kitchen_dishwasher.h"
#include "app/lavira/node/S_kitchen_oven.h"
#include "app/lavira/node/S_kitchen_oven_door.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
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

// A quiet ground floor from its layout table, errors counted instead of printed.
struct KitchenHouse : bench::QuietHouse {
  KitchenHouse() : QuietHouse("kitchen") {
    lavira::fillFloorFromTable(1);
    zk::scenes().open("lavira", {{"nowIndex", 1}, {"nowBgPoint", {zk::V.w_2 - 700, 0}}});
    eng::engine().advance(1);  // revealed
  }
  template <class T>
  static T* one() {
    std::vector<T*> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
      if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
      for (auto& c : n->children()) walk(c.get());
    };
    if (auto* m = lavira::Main::current()) walk(m);
    return out.size() == 1 ? out[0] : nullptr;
  }
};

void BM_StepGroundFloorKitchenBusy(benchmark::State& state) {
  KitchenHouse house;
  auto* washer = KitchenHouse::one<lavira::S_kitchen_dishwasher>();
  auto* oven = KitchenHouse::one<lavira::S_kitchen_oven>();
  auto* door = KitchenHouse::one<lavira::S_kitchen_oven_door>();
  if (!washer || !oven || !door) {
    state.SkipWithError("the ground floor has no dishwasher, oven or oven door");
    return;
  }
  int n = 0, washing = 0, baking = 0, bobbing = 0;
  zk::DynamicNode* dish = nullptr;
  for (auto& c : washer->children())
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get())) dish = d;
  for (auto _ : state) {
    // A wash lasts 3 s, a bake 2.4 s and its glow 3 s: all three start again every 2.4 s.
    if (n++ % 144 == 0) {
      washer->stopWork();
      washer->startWork();
      oven->stopWork();
      door->heating();
    }
    eng::engine().step();
    washing += washer->_washing;
    baking += oven->isBaking();
    bobbing += dish && dish->_moveAct.isRunning();
  }
  // Shares of the measured steps with the wash, the bake and a dish bobbing.
  state.counters["washing"] = double(washing) / double(n);
  state.counters["baking"] = double(baking) / double(n);
  state.counters["bobbing"] = double(bobbing) / double(n);
  state.counters["errors"] = house.errors;
}

}  // namespace

BENCHMARK(BM_StepGroundFloorKitchenBusy)->Unit(benchmark::kMillisecond);
