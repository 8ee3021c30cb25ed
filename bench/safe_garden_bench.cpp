// The safe, the flower bed and the mirrors in their floors as the house opens them. Budgets
// (Release build):
//   BM_StepGroundFloorGardenAndSafe  one engine step of the ground floor with its four plots
//                                    sprouting and the safe's key turning               0.5 ms
//   BM_CreateCharacterHead           the bathroom mirror's snapshot of a character       2 ms
//   BM_RenderUpperFloorMirror/<x>    a headless 1024 x 768 frame of the upper floor with
//                                    the bathroom mirror (showing a snapshot) or the
//                                    makeup mirror in view                               8 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_mirror.h"
#include "app/lavira/node/S_safeBox.h"
#include "app/lavira/node/S_soil.h"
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
#include "zk/role_node.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

// A quiet house on one floor from its layout table, errors counted instead of printed.
struct GardenHouse : bench::QuietHouse {
  explicit GardenHouse(int floor) : QuietHouse("garden") {
    lavira::fillFloorFromTable(floor);
    zk::scenes().open("lavira", {{"nowIndex", floor}});
    eng::engine().advance(1);  // revealed
  }
  static void scrollTo(float floorX) {
    auto* m = lavira::Main::current();
    m->_bg->setPosition(zk::V.w_2 - floorX * zk::TOLVEN_BG_SCALE2, 0);
  }
};

// Every plot emptied and sown again, the key in the lock turned again.
void restartGarden(const std::vector<lavira::S_soil*>& plots, lavira::S_safeBox* safe) {
  for (auto* plot : plots) {
    for (auto& c : std::vector<eng::Node::Ptr>(plot->children()))
      if (auto* item = dynamic_cast<zk::DynamicNode*>(c.get())) {
        plot->nodeTouchBegan(item);
        item->removeFromParent();
      }
    plot->_seedType.reset();
    plot->_status = 1;
    plot->seed(1);
  }
  safe->operationKey();
}

void BM_StepGroundFloorGardenAndSafe(benchmark::State& state) {
  GardenHouse house(1);
  auto plots = GardenHouse::all<lavira::S_soil>();
  auto safes = GardenHouse::all<lavira::S_safeBox>();
  if (plots.size() != 4 || safes.size() != 1) {
    state.SkipWithError("the ground floor has no flower bed or no safe");
    return;
  }
  lavira::S_safeBox* safe = safes[0];
  auto key = zk::OrviTool.loadUI(zk::LayoutEntry::make("D_key", {{"position", {3700, 300}}}), zk::OrviTool.rootNode());
  zk::OrviTool.saveData(key.get());
  safe->staticJudgeNode(key.get());
  eng::engine().advance(1.5);
  GardenHouse::scrollTo(1271);
  int n = 0, turning = 0, sprouting = 0;
  for (auto _ : state) {
    // A sowing takes 0.9 s to sprout (0.2 s wait, 0.7 s of sprouting), a key turn 0.5 s:
    // both start again every 0.9 s.
    if (n++ % 54 == 0) restartGarden(plots, safe);
    eng::engine().step();
    turning += safe->_isRotateKey;
    sprouting += plots[3]->_status == 2;
  }
  // Shares of the measured steps with the key turning and with the plots sprouting.
  state.counters["turning"] = double(turning) / double(n);
  state.counters["sprouting"] = double(sprouting) / double(n);
  state.counters["errors"] = house.errors;
}

void BM_CreateCharacterHead(benchmark::State& state) {
  GardenHouse house(2);
  auto mirrors = GardenHouse::all<lavira::S_mirror>();
  if (mirrors.size() != 1) {
    state.SkipWithError("no bathroom mirror");
    return;
  }
  auto role = zk::RoleNode::make("adult");
  zk::OrviTool.rootNode()->addChild(role);
  role->build();
  role->setPosition(2700, 300);
  lavira::Main::current()->_roleNode2 = role;
  const eng::Vec2 home = role->position();
  for (auto _ : state) mirrors[0]->createCharacterHead(home);
}

void BM_RenderUpperFloorMirror(benchmark::State& state) {
  GardenHouse house(2);
  auto mirrors = GardenHouse::all<lavira::S_mirror>();
  if (mirrors.size() != 1) {
    state.SkipWithError("no bathroom mirror");
    return;
  }
  auto role = zk::RoleNode::make("child");
  zk::OrviTool.rootNode()->addChild(role);
  role->build();
  role->setPosition(2760, 230);
  lavira::Main::current()->_roleNode2 = role;
  mirrors[0]->createCharacterHead(role->position());
  GardenHouse::scrollTo(float(state.range(0)));
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  for (auto _ : state) {
    r.renderFrame(eng::engine().runningScene().get());
    benchmark::DoNotOptimize(img->data());
  }
}

}  // namespace

BENCHMARK(BM_StepGroundFloorGardenAndSafe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateCharacterHead)->Unit(benchmark::kMillisecond);
// The bathroom mirror (x 2801) and the makeup table's (x 1028) in the middle of the screen.
BENCHMARK(BM_RenderUpperFloorMirror)->Arg(2801)->Arg(1028)->Unit(benchmark::kMillisecond);
