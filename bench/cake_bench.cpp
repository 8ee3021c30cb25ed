// Cake making on the ground floor. Budgets (Release build):
//   BM_PhotoCake           the finished cake's photo: rendered at 0.33 and written as PNG    10 ms
//   BM_BuildCakePopup      the popup from a recipe of 10 creams and 6 decorations; pictures
//                          already loaded                                                   4 ms
//   BM_StepCakeOpen        one engine step of the ground floor with the popup open, a pour,
//                          a piping and six decorations falling                             0.5 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/popup/CakePopup.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/touch.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

lavira::CakeRecipe fullRecipe() {
  lavira::CakeRecipe r;
  r.id = 2;  // ten spots
  r.colorId = 3;
  for (int i = 1; i <= 10; ++i) r.cream.push_back({i, (i % 6) + 1});
  for (int i = 1; i <= 6; ++i) r.dec.push_back({i, {60.f + 35.f * i, 150}, 350, {}});
  return r;
}

// The ground floor from its table, opened and revealed, with the cake popup open.
struct BenchCake : bench::QuietHouse {
  BenchCake() : QuietHouse("cake") {
    lavira::fillFloorFromTable(1);
    zk::scenes().open("lavira", {{"nowIndex", 1}, {"nowBgPoint", {-200, 0}}});
    eng::engine().advance(1);
  }
  lavira::CakePopup* openPopup() {
    const lavira::CakeRecipe r = fullRecipe();
    auto p = std::dynamic_pointer_cast<lavira::CakePopup>(
        lavira::Main::current()->loadCakePopup(r.id, r.colorId, r.creamJson(), r.decJson()));
    eng::engine().advance(0.5);
    return p.get();
  }
};

void BM_PhotoCake(benchmark::State& state) {
  BenchCake house;
  lavira::CakePopup* popup = house.openPopup();
  for (auto _ : state) benchmark::DoNotOptimize(popup->_cakeNode->photoCake(2));
  state.counters["errors"] = house.errors;
}

void BM_BuildCakePopup(benchmark::State& state) {
  BenchCake house;
  house.openPopup()->quit();  // loads every picture once
  eng::engine().advance(0.5);
  const lavira::CakeRecipe r = fullRecipe();
  for (auto _ : state) {
    auto p = zk::BasePopup::create<lavira::CakePopup>(lavira::CakePopup::kFrame, r);
    benchmark::DoNotOptimize(p.get());
    state.PauseTiming();
    p.reset();
    eng::engine().flushRemovals();
    state.ResumeTiming();
  }
}

void BM_StepCakeOpen(benchmark::State& state) {
  BenchCake house;
  lavira::CakePopup* popup = house.openPopup();
  lavira::Cake* cake = popup->_cakeNode.get();
  auto bag = std::make_shared<lavira::CakeMove>(lavira::MoveNodeParams{3, 2, popup, popup});
  popup->addChild(bag, 999);
  int n = 0, colour = 1;
  for (auto _ : state) {
    if (n % 60 == 0) {
      // Once a second: six decorations set on and falling off with a shape change, a new pour,
      // a new piping.
      state.PauseTiming();
      for (int i = 1; i <= 6; ++i) {
        auto d = std::make_shared<lavira::CakeMove>(lavira::MoveNodeParams{4, i, popup, popup});
        popup->addChild(d, 999);
        cake->addDecoration(d, {60.f + 35.f * i, 150});
      }
      cake->changeCake(1 + n / 60 % 6);
      colour = colour % 6 + 1;
      cake->changeCakeColor(colour, nullptr);
      bag->stopAllActions();
      bag->setPosition(popup->convertToNodeSpace(*cake->spotWorld(1)));
      cake->judgeCream(bag, [] {});
      state.ResumeTiming();
    }
    eng::engine().step();
    ++n;
  }
  state.counters["actions"] = double(eng::engine().actions().size());
}

BENCHMARK(BM_PhotoCake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildCakePopup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepCakeOpen)->Unit(benchmark::kMillisecond);

}  // namespace
