// The upper floor with its water running: the bath tap (spout and tub water frames), the shower
// spraying into the tub, the wash basin's stream, splash and waves with three items bobbing in
// its bowl. Budget (Release build):
//   BM_StepUpperFloorWaterRunning   one engine step                                     0.5 ms
#include <benchmark/benchmark.h>

#include "bench_house.h"
#include <unistd.h>

#include <filesystem>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_wash_basin.h"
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

void BM_StepUpperFloorWaterRunning(benchmark::State& state) {
  bench::QuietHouse house("water");
  lavira::fillFloorFromTable(2);
  auto& list = zk::TOLVEN_NOW_UI_CONFIGS.list(11, 2);
  findEntry(list, "S_bath_button")->params.set("status", 1);
  findEntry(list, "S_shower")->params.set("status", 2);
  // Three items in the basin's bowl: they float from the build on.
  auto* basinEntry = findEntry(list, "S_wash_basin");
  for (float x : {110.f, 130.f, 150.f})
    basinEntry->child.push_back(zk::LayoutEntry::make("D_toy", {{"position", {x, 126}}, {"anchor", {0.5, 0}}}));
  zk::scenes().open("lavira", {{"nowIndex", 2}});
  eng::engine().advance(1);
  auto* basin = findNode<lavira::S_wash_basin>(eng::engine().runningScene().get());
  if (!basin) {
    state.SkipWithError("no wash basin");
    return;
  }
  basin->waterFlowsOut();
  basin->_autoAct.stop();  // as if the child kept it running
  eng::engine().advance(2);
  for (auto _ : state) eng::engine().step();
  int bobbing = 0;
  for (auto& c : basin->children())
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->_isFloat) ++bobbing;
  state.counters["bobbing"] = bobbing;
  state.counters["sounds"] = double(zk::soundSystem().liveCount());
  state.counters["errors"] = house.errors;
}

}  // namespace

BENCHMARK(BM_StepUpperFloorWaterRunning)->Unit(benchmark::kMicrosecond);
