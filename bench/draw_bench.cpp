// The drawing board. Budgets (Release build):
//   BM_DrawStroke/1       a stroke of 100 units (10 stamps of the brush) into the 560 x 400 surface, tinted  0.25 ms
//   BM_DrawStroke/0       the same without colour (erasing)                                                 0.25 ms
//   BM_RenderDrawOpen     a headless 1024 x 768 frame of the ground floor with the board open, right after a stroke  8 ms
//   BM_SaveDrawing        writing the stored drawing on closing (PNG, temporary file, rename; the paper updated)  40 ms
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_house.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/draw/DrawPopup.h"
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
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace {

// The ground floor from its table, opened at the easel, with the drawing board open.
struct BenchDraw : bench::QuietHouse {
  BenchDraw() : QuietHouse("draw") {
    lavira::fillFloorFromTable(1);
    const float s = zk::V.h / lavira::Main::kFloorHeight;
    zk::scenes().open("lavira", {{"nowIndex", 1}, {"nowBgPoint", {zk::V.w_2 - 4156 * s, 0}}});
    eng::engine().advance(1);
    popup = std::dynamic_pointer_cast<lavira::DrawPopup>(lavira::Main::current()->loadDrawPopup());
    eng::engine().advance(0.5);
  }
  ~BenchDraw() {
    popup.reset();
  }
  // A stroke of 100 units across the board, a little higher each time.
  void stroke(int n, bool colour) {
    lavira::Draw* b = popup->_drawBoard.get();
    const float y = 20 + static_cast<float>(n % 36) * 10;
    const eng::Vec2 from = b->convertToWorldSpace({40 + static_cast<float>(n % 7) * 60, y});
    b->draw(from, from + eng::Vec2{100, 0}, colour ? std::optional<eng::Color3B>(eng::Color3B{40, 100, 220}) : std::nullopt);
  }
  std::shared_ptr<lavira::DrawPopup> popup;
};

void BM_DrawStroke(benchmark::State& state) {
  BenchDraw house;
  const bool colour = state.range(0) != 0;
  int n = 0;
  for (auto _ : state) house.stroke(n++, colour);
  state.counters["strokes"] = house.popup->_drawBoard->strokes();
}

void BM_RenderDrawOpen(benchmark::State& state) {
  BenchDraw house;
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    house.stroke(n++, true);
    state.ResumeTiming();
    r.renderFrame(eng::engine().runningScene().get());
    benchmark::DoNotOptimize(img->data());
  }
}

void BM_SaveDrawing(benchmark::State& state) {
  BenchDraw house;
  for (int i = 0; i < 40; ++i) house.stroke(i, i % 5 != 0);
  for (auto _ : state) benchmark::DoNotOptimize(house.popup->saveDrawing());
}

BENCHMARK(BM_DrawStroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDrawOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
