// The upper floor's openers all moving at once. Budget (Release build):
//   BM_StepUpperFloorOpenersMoving  one engine step with the three cubby doors, the cage door,
//                                   the folding screen, both curtains, both sliding doors and
//                                   the three drawers in their animations and the cage
//                                   swaying                                              0.5 ms
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_bathroom_screen.h"
#include "app/lavira/node/S_bird_cage.h"
#include "app/lavira/node/S_cabinet_door.h"
#include "app/lavira/node/S_cage_door.h"
#include "app/lavira/node/S_curtain.h"
#include "app/lavira/node/S_drawer.h"
#include "app/lavira/node/S_sliding_door.h"
#include "com/HouseLists.h"
#include "engine/engine.h"
#include "zk/scene_manager.h"

namespace {

// A quiet upper floor from its layout table, errors counted instead of printed.
struct OpenersHouse : bench::QuietHouse {
  OpenersHouse() : QuietHouse("doors") {
    lavira::fillFloorFromTable(2);
    zk::scenes().open("lavira", {{"nowIndex", 2}});
    eng::engine().advance(1);  // revealed
  }
};

// An opener, tapped through its own tap handler, and whether its animation runs.
struct Opener {
  zk::StaticNode* node;
  std::function<bool()> busy;
};

template <class T, class Busy>
void collect(std::vector<Opener>& out, Busy busy) {
  for (T* t : OpenersHouse::all<T>()) out.push_back({t, [t, busy] { return busy(*t); }});
}

void BM_StepUpperFloorOpenersMoving(benchmark::State& state) {
  OpenersHouse house;
  std::vector<Opener> openers;
  collect<lavira::S_cabinet_door>(openers, [](auto& d) { return d._isDoorMove; });
  collect<lavira::S_cage_door>(openers, [](auto& d) { return d._isDoorMove; });
  collect<lavira::S_bathroom_screen>(openers, [](auto& s) { return s._changeTag; });
  collect<lavira::S_curtain1>(openers, [](auto& c) { return !c._canTouch; });
  collect<lavira::S_curtain2>(openers, [](auto& c) { return !c._canTouch; });
  collect<lavira::S_sliding_door>(openers, [](auto& d) { return d._isDoorMove; });
  collect<lavira::S_drawer>(openers, [](auto& d) { return d._movetag; });
  auto cages = OpenersHouse::all<lavira::S_bird_cage>();
  // 3 cubby doors, the cage door, the screen, 2 curtains, 2 sliding doors, 3 drawers.
  if (openers.size() != 12 || cages.size() != 1) {
    state.SkipWithError("the upper floor lacks some of its openers or its cage");
    return;
  }
  const float cageStart = cages[0]->rotation();
  bool swayed = false;
  int n = 0, allMoving = 0;
  for (auto _ : state) {
    // Each one tapped again the moment it comes to rest, so every step moves all of them.
    for (auto& o : openers)
      if (!o.busy()) o.node->onTouchBegan2(0, 0);
    eng::engine().step();
    ++n;
    bool all = true;
    for (auto& o : openers) all = all && o.busy();
    allMoving += all;
    swayed = swayed || cages[0]->rotation() != cageStart;
  }
  // Share of the measured steps after which every opener was still mid-animation (a step in
  // which one finished counts against it), and whether the cage swayed.
  state.counters["allMoving"] = double(allMoving) / double(n);
  state.counters["swayed"] = swayed;
  state.counters["errors"] = house.errors;
}

}  // namespace

BENCHMARK(BM_StepUpperFloorOpenersMoving)->Unit(benchmark::kMillisecond);
