// The busiest screen of each floor, opened from its layout table and revealed, with every
// picture of the scene textured (per-pixel noise over its placeholder colours, its alpha kept),
// so that no 2 x 2 block of one colour short-cuts the filter the way flat placeholders do.
// Budgets (Release build, one frame; the argument is the floor):
//   BM_RenderBusiestScreenOneThread   on one core                                      4 ms
//   BM_RenderBusiestScreen            over the band pool                              1.5 ms
// The scroll positions were found by timing a one-core frame every 64 units across each floor
// (docs/performance.md); LAVIRA_BENCH_SCAN=1 registers that scan, BM_RenderScreenAt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "bench_house.h"
#include "texture_noise.h"
#include "app/lavira/layer/MainLayer.h"
#include "com/HouseLists.h"
#include "engine/engine.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"

namespace {

// The scroll root's x of each floor's busiest screen (0 shows the left end).
constexpr float kBusiestX[2] = {-64, -64};

void textureScene(eng::Node& root) {
  std::set<const eng::Image*> done;
  std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
    if (auto* s = dynamic_cast<eng::Sprite*>(&n); s && s->image() && done.insert(s->image().get()).second)
      noise::texture(*s->image(), uint32_t(s->image()->width()));
    for (auto& c : n.children()) walk(*c);
  };
  walk(root);
}

// One floor from its table, revealed and textured; the scene lives as long as this does.
struct Floor {
  explicit Floor(int floor) {
    lavira::fillFloorFromTable(floor);
    scene = zk::scenes().open("lavira", {{"nowIndex", floor}});
    eng::engine().advance(2);
    textureScene(*scene);
  }
  ~Floor() { zk::soundSystem().stopAll(); }
  void scrollTo(float x) { lavira::Main::current()->_bg->setPosition(x, 0); }
  eng::Node::Ptr scene;
};

void busiest(benchmark::State& state, int threads) {
  bench::QuietHouse house("busiest");
  const int f = int(state.range(0));
  Floor floor(f);
  floor.scrollTo(kBusiestX[f - 1]);
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  r.setThreads(threads);
  for (auto _ : state) {
    r.renderFrame(floor.scene.get());
    benchmark::DoNotOptimize(img->data());
  }
  state.counters["threads"] = threads ? threads : eng::SoftRenderer::poolSize();
  state.counters["scaled"] = r.pathCounts().scaled;
  state.counters["general"] = r.pathCounts().general;
  state.counters["copied"] = r.pathCounts().copied;
  state.counters["hidden"] = double(r.pathCounts().hidden);
  state.counters["errors"] = house.errors;
}

void BM_RenderBusiestScreenOneThread(benchmark::State& state) { busiest(state, 1); }
void BM_RenderBusiestScreen(benchmark::State& state) { busiest(state, 0); }

// One frame of floor range(0) scrolled to -range(1), on one core: the scan that found the
// busiest screens, registered only with LAVIRA_BENCH_SCAN set (132 frames to time).
void BM_RenderScreenAt(benchmark::State& state) {
  bench::QuietHouse house("screen-at");
  Floor floor(int(state.range(0)));
  floor.scrollTo(-float(state.range(1)));
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  r.setThreads(1);
  // The fastest frame: on a machine shared with other work it is the steadiest figure.
  double best = 1e30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    r.renderFrame(floor.scene.get());
    benchmark::DoNotOptimize(img->data());
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["best_ms"] = best;
}

[[maybe_unused]] const bool scanRegistered = [] {
  if (std::getenv("LAVIRA_BENCH_SCAN"))
    benchmark::RegisterBenchmark("BM_RenderScreenAt", BM_RenderScreenAt)
        ->Unit(benchmark::kMillisecond)
        ->ArgsProduct({{1, 2}, benchmark::CreateDenseRange(0, 4160, 64)});
  return true;
}();

BENCHMARK(BM_RenderBusiestScreenOneThread)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2);
BENCHMARK(BM_RenderBusiestScreen)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2);

}  // namespace
