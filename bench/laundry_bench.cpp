// The laundry corner of the upper floor at work: both machines running (drums spinning, both
// shaking, displays counting, the looped sounds) and the steamer's nozzle held by a finger
// (steam, its sound, the hose redrawn every frame). Budgets (Release build):
//   BM_StepUpperFloorLaundryRunning   one engine step                                   0.5 ms
//   BM_RedrawSteamerHose              one redraw of the hose into its line node        0.02 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_hanging_machine.h"
#include "app/lavira/node/S_laundryMachine.h"
#include "app/lavira/scene/LaviraScene.h"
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

template <class T>
T* findNode(eng::Node* n) {
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (auto& c : n->children())
    if (auto* t = findNode<T>(c.get())) return t;
  return nullptr;
}

size_t nodeCount(const eng::Node& n) {
  size_t k = 1;
  for (auto& c : n.children()) k += nodeCount(*c);
  return k;
}

// The upper floor from Config2 around the laundry corner, revealed, both machines running with
// their countdowns cancelled (as if the child kept them going) and the steamer's nozzle held.
struct LaundryHouse : bench::QuietHouse {
  LaundryHouse() : QuietHouse("laundry") {
    lavira::fillFloorFromTable(2);
    const float s = zk::V.h / lavira::Main::kFloorHeight;
    zk::scenes().open("lavira", {{"nowIndex", 2}, {"nowBgPoint", {zk::V.w_2 - 760 * s, 0}}});
    eng::engine().advance(1);
    eng::Node* scene = eng::engine().runningScene().get();
    washer = findNode<lavira::S_washer>(scene);
    dryer = findNode<lavira::S_dryer>(scene);
    steamer = findNode<lavira::S_hanging_machine>(scene);
    if (!washer || !dryer || !steamer) return;
    washer->runStart();
    dryer->runStart();
    washer->_countAct.stop();
    dryer->_countAct.stop();
    eng::touches().began(5, steamer->convertToWorldSpace({80, 40}));
    eng::touches().moved(5, steamer->convertToWorldSpace({120, 200}));
    eng::engine().advance(3);  // the drums at full spin, the steam at its steady count
  }
  ~LaundryHouse() {
    eng::touches().cancelAll();
  }
  bool ready() const { return washer && dryer && steamer && steamer->working() && washer->running() && dryer->running(); }
  lavira::S_washer* washer = nullptr;
  lavira::S_dryer* dryer = nullptr;
  lavira::S_hanging_machine* steamer = nullptr;
};

void BM_StepUpperFloorLaundryRunning(benchmark::State& state) {
  LaundryHouse house;
  if (!house.ready()) {
    state.SkipWithError("the laundry corner is not at work");
    return;
  }
  for (auto _ : state) eng::engine().step();
  state.counters["working"] = house.ready();
  state.counters["sounds"] = double(zk::soundSystem().liveCount());
}

void BM_RedrawSteamerHose(benchmark::State& state) {
  LaundryHouse house;
  if (!house.ready()) {
    state.SkipWithError("the laundry corner is not at work");
    return;
  }
  eng::Node* scene = eng::engine().runningScene().get();
  const size_t before = nodeCount(*scene);
  for (auto _ : state) house.steamer->redrawHose();
  state.counters["newNodes"] = double(nodeCount(*scene)) - double(before);
  state.counters["shapes"] = double(house.steamer->_drawNode->shapeCount());
}

}  // namespace

BENCHMARK(BM_StepUpperFloorLaundryRunning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawSteamerHose)->Unit(benchmark::kMicrosecond);
