// The picture puzzles open on the ground floor. Budgets (Release build):
//   BM_StepPuzzlesOpen    one engine step of the ground floor with the popup open, a piece
//                         flying into its slot and the celebration running (sound, streamer,
//                         particle)                                                      0.5 ms
//   BM_BuildPuzzlesPopup  building the popup: 5 boards, 60 cells; pictures already loaded  4 ms
//   BM_RenderPuzzlesOpen  a headless 1024 x 768 frame with it open                         8 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/popup/PuzzlesPopup.h"
#include "app/lavira/scene/LaviraScene.h"
#include "com/DataConfigLavira.h"
#include "com/HouseLists.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/soft_renderer.h"
#include "engine/touch.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

// The ground floor from its table, opened and revealed, with the puzzles popup open.
struct BenchPuzzles : bench::QuietHouse {
  BenchPuzzles() : QuietHouse("puzzles") {
    lavira::fillFloorFromTable(1);
    lavira::PUZZLES_CONFIG = {};
    zk::scenes().open("lavira", {{"nowIndex", 1}, {"nowBgPoint", {-2800, 0}}});
    eng::engine().advance(1);
  }
  ~BenchPuzzles() {
    lavira::PUZZLES_CONFIG = {};
  }
  lavira::PuzzlesPopup* openPopup() {
    auto p = std::dynamic_pointer_cast<lavira::PuzzlesPopup>(lavira::Main::current()->loadPuzzlesPopup());
    eng::engine().advance(0.5);
    return p.get();
  }
};

void BM_StepPuzzlesOpen(benchmark::State& state) {
  BenchPuzzles house;
  for (auto& flags : lavira::PUZZLES_CONFIG) flags.fill(true);
  lavira::PuzzlesPopup* popup = house.openPopup();
  lavira::PuzzlesBase* board = popup->front();
  // A piece of the front puzzle lifted off and flying back into its slot, again and again.
  auto piece = std::make_shared<lavira::PuzzlesMove>(lavira::PuzzlesMove::Params{board->_id, 5, popup, board, popup});
  popup->addChild(piece, 999);
  const eng::Vec2 slot = *board->slotWorld(5);
  int n = 0;
  for (auto _ : state) {
    if (n % 11 == 0 || n % 60 == 0) {
      state.PauseTiming();
      if (n % 11 == 0) {
        piece->reparent(popup, 999, false);
        piece->setPosition(popup->convertToNodeSpace(slot + eng::Vec2{90, 40}));
        piece->putOn(board, slot, lavira::PuzzlesBase::kSlots[4]);
      }
      if (n % 60 == 0) {
        popup->stopDelayNextPuzzle();
        board->successExcitation();
      }
      state.ResumeTiming();
    }
    eng::engine().step();
    ++n;
  }
  state.counters["actions"] = double(eng::engine().actions().size());
}

void BM_BuildPuzzlesPopup(benchmark::State& state) {
  BenchPuzzles house;
  house.openPopup()->quit();  // loads every picture once
  eng::engine().advance(0.5);
  lavira::Main* layer = lavira::Main::current();
  for (auto _ : state) {
    auto p = zk::BasePopup::create<lavira::PuzzlesPopup>(lavira::PuzzlesPopup::kFrame, layer, 1.f);
    benchmark::DoNotOptimize(p.get());
    state.PauseTiming();
    p.reset();
    eng::engine().flushRemovals();
    state.ResumeTiming();
  }
}

void BM_RenderPuzzlesOpen(benchmark::State& state) {
  BenchPuzzles house;
  house.openPopup();
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  for (auto _ : state) {
    r.renderFrame(eng::engine().runningScene().get());
    benchmark::DoNotOptimize(img->data());
  }
}

BENCHMARK(BM_StepPuzzlesOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPuzzlesPopup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPuzzlesOpen)->Unit(benchmark::kMillisecond);

}  // namespace
