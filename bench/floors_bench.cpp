// One clock step of a floor backdrop alone, every ambient animation running: on the upper floor
// the three breathing curtains, the two drifting clouds, the leaf timer and its leaves (about
// 30 falling at once); on the ground floor the swaying tree, the timer and its leaves. The
// layout's objects are not built here.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/lavira/node/Floor1.h"
#include "app/lavira/node/Floor2.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "zk/globals.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"

namespace {

struct Floor {
  eng::Node::Ptr scene, root;
  std::shared_ptr<zk::MultistoreyMainLayer> layer;
};

Floor openFloor(int number) {
  eng::engine().reset();
  eng::files().reset();
  eng::files().addSearchPath("src/");
  eng::files().addSearchPath("res/");
  eng::files().setNotFoundNotices(false);  // no art: every picture is a placeholder
  eng::assets().loadManifest();
  zk::V.reset();
  zk::TOLVEN_BG_SCALE2 = 768.0f / lavira::Main::kFloorHeight;
  Floor f;
  f.scene = eng::Node::create();
  f.layer = std::make_shared<zk::MultistoreyMainLayer>();
  f.scene->addChild(f.layer);
  f.root = eng::Node::create();
  f.root->setScale(zk::TOLVEN_BG_SCALE2);
  f.layer->_bg = f.root;
  f.layer->addChild(f.root, 0);
  eng::engine().runScene(f.scene);
  zk::OrviTool.init(f.root, f.layer.get());
  if (number == 1) lavira::Floor1().loadNodes();
  else lavira::Floor2().loadNodes();
  // Past the longest leaf fall, so that as many leaves fall as there will ever be.
  eng::engine().advance(7);
  return f;
}

void stepBackdrop(benchmark::State& state, int floor) {
  Floor f = openFloor(floor);
  for (auto _ : state) eng::engine().step();
  state.counters["nodes"] = double(f.root->children().size());
  eng::engine().runScene(nullptr);
  eng::engine().flushRemovals();
}

void BM_UpperFloorBackdropStep(benchmark::State& state) { stepBackdrop(state, 2); }
void BM_GroundFloorBackdropStep(benchmark::State& state) { stepBackdrop(state, 1); }

}  // namespace

BENCHMARK(BM_UpperFloorBackdropStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundFloorBackdropStep)->Unit(benchmark::kMicrosecond);
