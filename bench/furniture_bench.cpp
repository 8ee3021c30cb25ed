// Drops on furniture as a finger makes them, routing and the entry's move included. Budget
// (Release build):
//   BM_DropOnKidsBed          a character released over the kids' bed, laid on its left place 0.2 ms
//   BM_DropHandedToChair      a character released over the dining table where a front chair
//                             stands behind it, handed to the chair and seated          0.2 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_chair1.h"
#include "app/lavira/node/S_kid_bed.h"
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
#include "zk/role_node.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

// A quiet floor from its layout table scrolled to floor x `x`, errors counted, not printed.
struct House : bench::QuietHouse {
  House(int floor, float x) : QuietHouse("furniture") {
    lavira::fillFloorFromTable(floor);
    const float s = zk::V.h / lavira::Main::kFloorHeight;
    zk::scenes().open("lavira", {{"nowIndex", floor}, {"nowBgPoint", {zk::V.w_2 - x * s, 0}}});
    eng::engine().advance(1);  // revealed
  }
  // A character standing on the floor at floor point `at`.
  static zk::RoleNode* character(eng::Vec2 at) {
    auto e = zk::LayoutEntry::make("R_child", {{"position", {at.x, at.y}}, {"sceneId", 11}});
    auto obj = zk::OrviTool.loadUI(e, zk::OrviTool.rootNode());
    zk::OrviTool.saveData(obj.get());
    return dynamic_cast<zk::RoleNode*>(obj.get());
  }
};

// Each round: a finger takes the character from the floor and carries it over `target` (not
// timed); the release is timed; then it is put back on the floor (not timed).
void dropRounds(benchmark::State& state, House& house, zk::RoleNode* role, zk::StaticNode* holder, eng::Vec2 target,
                eng::Vec2 home) {
  int taken = 0, n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const eng::Vec2 at = role->getInteractiveBox().center();
    eng::touches().began(1, at);
    const eng::Vec2 end = at + (target - role->dropPoint());
    eng::touches().moved(1, end);
    state.ResumeTiming();
    eng::touches().ended(1, end);
    state.PauseTiming();
    ++n;
    if (role->parent() == holder) {
      ++taken;
      holder->roleTouchBegan(role);
    }
    role->placeFloor(home);
    state.ResumeTiming();
  }
  state.counters["taken"] = double(taken) / double(std::max(1, n));
  state.counters["errors"] = house.errors;
}

void BM_DropOnKidsBed(benchmark::State& state) {
  House house(2, 4398);
  auto beds = House::all<lavira::S_kid_bed>();
  zk::RoleNode* role = House::character({4000, 150});
  if (beds.size() != 1 || !role) {
    state.SkipWithError("no kids' bed or character");
    return;
  }
  dropRounds(state, house, role, beds[0], beds[0]->convertToWorldSpace({200, 300}), {4000, 150});
}

void BM_DropHandedToChair(benchmark::State& state) {
  House house(1, 1700);
  lavira::S_chair1* front = nullptr;
  for (auto* c : House::all<lavira::S_chair1>())
    if (c->_tag == 1 && !front) front = c;
  zk::RoleNode* role = House::character({1400, 30});
  if (!front || !role) {
    state.SkipWithError("no front chair or character");
    return;
  }
  dropRounds(state, house, role, front, front->convertToWorldSpace({72, 40}), {1400, 30});
}

}  // namespace

BENCHMARK(BM_DropOnKidsBed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropHandedToChair)->Unit(benchmark::kMillisecond);
