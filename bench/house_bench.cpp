// The upper floor as the house opens it from its layout table. Budgets (Release build):
//   BM_BuildUpperFloor   opening the floor: backdrop, the 200 entries, music; pictures already
//                        loaded                                                          4 ms
//   BM_StepUpperFloor    one engine step with every ambient animation running (leaves,
//                        clouds, curtains) after 8 s of play                             0.5 ms
//   BM_RenderUpperFloor  a headless 1024 x 768 frame of it                               8 ms
//   BM_FirstChangeToUpperFloor  the first change of a session to the upper floor, its
//                        pictures made ahead by the ground floor's open                  8 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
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

// A quiet house: the search paths of the start script, a throwaway data folder, the upper
// floor's running list from its table, errors counted instead of printed.
struct BenchHouse : bench::QuietHouse {
  BenchHouse() : QuietHouse("house") {
    lavira::fillFloorFromTable(2);
    master = zk::TOLVEN_NOW_UI_CONFIGS.list(11, 2);
  }
  // The running list as the table gives it (objects write into their entries while they build).
  void freshList() {
    auto& list = zk::TOLVEN_NOW_UI_CONFIGS.list(11, 2);
    list.clear();
    for (auto& e : master) list.push_back(e->deepCopy());
  }
  lavira::LaviraScene* open() {
    freshList();
    return dynamic_cast<lavira::LaviraScene*>(zk::scenes().open("lavira", {{"nowIndex", 2}}).get());
  }
  zk::EntryList master;
};

void BM_BuildUpperFloor(benchmark::State& state) {
  BenchHouse house;
  house.open();  // loads every picture once
  for (auto _ : state) {
    state.PauseTiming();
    house.freshList();
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    state.ResumeTiming();
    auto scene = lavira::LaviraScene::create({{"nowIndex", 2}});
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    zk::soundSystem().stopAll();
    scene.reset();
    eng::engine().flushRemovals();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(zk::countEntries(house.master));
}

// The first open of the floor, every iteration with the picture cache emptied.
void firstOpens(benchmark::State& state, BenchHouse& house) {
  for (auto _ : state) {
    state.PauseTiming();
    house.freshList();
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    eng::assets().clearCache();
    state.ResumeTiming();
    auto scene = lavira::LaviraScene::create({{"nowIndex", 2}});
    benchmark::DoNotOptimize(scene.get());
    state.PauseTiming();
    zk::soundSystem().stopAll();
    scene.reset();
    eng::engine().flushRemovals();
    state.ResumeTiming();
  }
}

// Every picture made afresh.
void BM_FirstOpenUpperFloor(benchmark::State& state) {
  BenchHouse house;
  firstOpens(state, house);
}

// A returning start: the pictures an earlier run made are read back from the disk cache
// (filled by one open first, not timed).
void BM_FirstOpenUpperFloorKept(benchmark::State& state) {
  BenchHouse house;
  eng::assets().setDiskCache((house.dir / "cache").string());
  house.open();
  eng::assets().finishPrefetch();
  eng::assets().stopWorkers();  // everything written
  firstOpens(state, house);
  eng::assets().stopWorkers();
  eng::assets().setDiskCache("");
}

// The same open with the picture workers off: every picture made on the main thread as it is
// asked for, as the house did before it made them ahead.
void BM_FirstOpenUpperFloorInPlace(benchmark::State& state) {
  eng::assets().setPrefetching(false);
  BM_FirstOpenUpperFloor(state);
  eng::assets().setPrefetching(true);
}

// The first floor change of a session, on the main thread: the ground floor opened with an empty
// cache (untimed; it makes both floors' pictures ahead behind its cover), then the upper floor
// built as the stairs have it built. With the workers off it makes the upper floor's pictures.
void firstChangeToUpperFloor(benchmark::State& state, bool ahead) {
  BenchHouse house;
  lavira::fillFloorFromTable(1);
  eng::assets().setPrefetching(ahead);
  for (auto _ : state) {
    state.PauseTiming();
    house.freshList();
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    eng::assets().clearCache();
    auto ground = lavira::LaviraScene::create({{"nowIndex", 1}});
    // The child takes seconds to reach the stairs: the workers are done by then.
    eng::assets().finishPrefetch();
    state.ResumeTiming();
    auto upper = lavira::LaviraScene::create({{"nowIndex", 2}});
    benchmark::DoNotOptimize(upper.get());
    state.PauseTiming();
    zk::soundSystem().stopAll();
    upper.reset();
    ground.reset();
    eng::engine().flushRemovals();
    state.ResumeTiming();
  }
  eng::assets().setPrefetching(true);
}
void BM_FirstChangeToUpperFloor(benchmark::State& state) { firstChangeToUpperFloor(state, true); }
void BM_FirstChangeToUpperFloorInPlace(benchmark::State& state) { firstChangeToUpperFloor(state, false); }

void BM_StepUpperFloor(benchmark::State& state) {
  BenchHouse house;
  house.open();
  eng::engine().advance(8);  // revealed; leaves at their steady count, clouds and curtains moving
  size_t nodes = 0;
  std::function<void(eng::Node&)> count = [&](eng::Node& n) {
    ++nodes;
    for (auto& c : n.children()) count(*c);
  };
  count(*eng::engine().runningScene());
  for (auto _ : state) eng::engine().step();
  state.counters["nodes"] = double(nodes);
  state.counters["actions"] = double(eng::engine().actions().size());
}

void BM_RenderUpperFloor(benchmark::State& state) {
  BenchHouse house;
  house.open();
  eng::engine().advance(8);
  lavira::Main::current()->_bg->setPosition(-1200, 0);  // the bedroom and the play corner
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  for (auto _ : state) {
    r.renderFrame(eng::engine().runningScene().get());
    benchmark::DoNotOptimize(img->data());
  }
}

BENCHMARK(BM_BuildUpperFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpenUpperFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstOpenUpperFloorInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstOpenUpperFloorKept)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstChangeToUpperFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstChangeToUpperFloorInPlace)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StepUpperFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderUpperFloor)->Unit(benchmark::kMillisecond);

}  // namespace
