// The display cabinet, the racks and the craft paper as the house opens them. Budgets (Release
// build):
//   BM_TapPaperStack             one tap on the craft-paper stack: the origami built, its
//                                sparkle started, saved                                  1 ms
//   BM_DropOnCabinet             a drop on the display cabinet that the edge correction moves 0.1 ms
//   BM_StepGroundFloorRackShaking  one engine step of the ground floor while the chili string,
//                                the hook rack and the umbrella stand shake and their items
//                                swing                                                   0.5 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_cabinet.h"
#include "app/lavira/node/S_chili_kebab.h"
#include "app/lavira/node/S_cut_paper.h"
#include "app/lavira/node/S_place_grid.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/touch.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/layout.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

// A quiet floor from its layout table, scrolled to floor x `x`, errors counted.
struct RacksHouse : bench::QuietHouse {
  RacksHouse(int floor, float x) : QuietHouse("racks") {
    lavira::fillFloorFromTable(floor);
    zk::scenes().open("lavira", {{"nowIndex", floor}, {"nowBgPoint", {zk::V.w_2 - x, 0}}});
    eng::engine().advance(1);  // revealed
  }
};

void BM_TapPaperStack(benchmark::State& state) {
  RacksHouse house(2, 4400);
  auto stacks = RacksHouse::all<lavira::S_cut_paper>();
  if (stacks.size() != 1) {
    state.SkipWithError("the upper floor has no paper stack");
    return;
  }
  lavira::S_cut_paper* stack = stacks[0];
  for (auto _ : state) {
    zk::SceneObject* origami = stack->createNewOrigami();
    state.PauseTiming();
    // Taken away again so that the bed and its list keep their size.
    zk::OrviTool.removeData(origami);
    if (origami) origami->removeFromParent();
    eng::engine().step();
    state.ResumeTiming();
  }
  state.counters["errors"] = house.errors;
}

void BM_DropOnCabinet(benchmark::State& state) {
  RacksHouse house(1, 3630);
  auto cabinets = RacksHouse::all<lavira::S_cabinet>();
  auto* layer = lavira::Main::current();
  if (cabinets.size() != 1 || cabinets[0]->_gridTb.empty() || !layer) {
    state.SkipWithError("the ground floor has no registered display cabinet");
    return;
  }
  lavira::S_cabinet* cabinet = cabinets[0];
  auto grid = cabinet->_gridTb.front().lock();  // the tag-4 shelf
  auto entry = zk::LayoutEntry::make("D_toy", {{"position", {3300, 120}}, {"anchor", {0.5, 0}}});
  auto item = zk::OrviTool.loadUI(entry, layer->_bg.get());
  zk::OrviTool.saveData(item.get());
  item->setContentSize({60, 40});
  // Its left corner over the slanted left edge: the correction moves it right.
  const eng::Vec2 world = grid->convertToWorldSpace({32, 8});
  eng::Node* drag = layer->dragLayer();
  float x = 0;
  for (auto _ : state) {
    state.PauseTiming();
    item->reparent(drag, 0);
    item->setScale(item->_size);
    item->setPosition(drag->convertToNodeSpace(world));
    state.ResumeTiming();
    benchmark::DoNotOptimize(cabinet->staticJudgeNode(item.get()));
    state.PauseTiming();
    x = item->position().x;
    item->stopAllActions();
    state.ResumeTiming();
  }
  state.counters["x"] = x;
  state.counters["errors"] = house.errors;
}

void BM_StepGroundFloorRackShaking(benchmark::State& state) {
  RacksHouse house(1, 2160);
  auto racks = RacksHouse::all<lavira::SlotRack>();
  if (racks.size() != 3) {
    state.SkipWithError("the ground floor has not its three slot racks");
    return;
  }
  int n = 0, shaking = 0;
  for (auto _ : state) {
    // The longest shake and its swings are over within 1.3 s: all start again every 0.4 s.
    if (n++ % 24 == 0)
      for (auto* r : racks) r->shakeShelf();
    eng::engine().step();
    shaking += racks[0]->_shakeing;
  }
  state.counters["shaking"] = double(shaking) / double(n);
  state.counters["actions"] = double(eng::engine().actions().size());
  state.counters["errors"] = house.errors;
}

}  // namespace

BENCHMARK(BM_TapPaperStack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropOnCabinet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepGroundFloorRackShaking)->Unit(benchmark::kMillisecond);
