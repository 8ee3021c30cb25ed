// A headless frame of a busy screen: 1024 x 768, a full-screen background and 300 placeholder
// pictures (32 to 200 px rounded shapes with transparent corners), a third of them turned and a
// quarter scaled. Budget: 8 ms a frame in a Release build.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"

using namespace eng;

namespace {

Node::Ptr busyScreen() {
  auto root = Node::create();
  auto bg = Sprite::create(makePlaceholder({"bench/background", "", {1024, 768}}));
  bg->setAnchorPoint({0, 0});
  root->addChild(bg, -1);
  std::mt19937 rng(7);
  auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int i = 0; i < 300; ++i) {
    Size size{std::floor(uni(32, 200)), std::floor(uni(32, 200))};
    auto s = Sprite::create(makePlaceholder({"bench/item" + std::to_string(i % 40), "item", size, i % 5 == 0}));
    s->setPosition(std::floor(uni(0, 1024)), std::floor(uni(0, 768)));
    if (i % 3 == 0) s->setRotation(uni(-40, 40));
    if (i % 4 == 0) s->setScale(uni(0.6f, 1.5f));
    root->addChild(s, i % 7);
  }
  return root;
}

void frame(benchmark::State& state, int threads) {
  engine().reset();
  auto root = busyScreen();
  auto img = Image::create(1024, 768);
  SoftRenderer r(img);
  r.setThreads(threads);
  for (auto _ : state) {
    r.renderFrame(root.get());
    benchmark::DoNotOptimize(img->data());
  }
  state.counters["threads"] = threads ? threads : SoftRenderer::poolSize();
}

void BM_RenderFrame(benchmark::State& state) { frame(state, 0); }
void BM_RenderFrameOneThread(benchmark::State& state) { frame(state, 1); }

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameOneThread)->Unit(benchmark::kMillisecond);

}  // namespace
