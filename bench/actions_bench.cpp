// One clock step of a busy house: 2,000 nodes in the running scene, 1,000 running action lists
// of the kinds the rooms use (moves, fades, frame animations, cycles of lines, eased scales).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/sprite.h"

using namespace eng;

namespace {

// Stands in for a sprite: keeps the picture path it is given.
class PictureNode : public Node {
 public:
  bool setPicture(const std::string& path) override {
    picture = path;
    return true;
  }
  std::string picture;
};

int g_calls = 0;
int g_errors = 0;

ActionPtr makeList(int i) {
  switch (i % 6) {
    case 0:
      return A.cycle({{"moveBy", 1.0, Vec2{20, 0}}, {"moveBy", 1.0, Vec2{-20, 0}}});
    case 1:
      return A.cycle({{"fadeTo", 0.5, 80}, {"fadeTo", 0.5, 255}});
    case 2:
      return A.cycle({{"image", "floor2/static/tap/", 9, 0.1}});
    case 3:
      return A.cycle({{"easing", "backout", Step{"scaleTo", 0.3, 1.2}},
                      {"easing", "sineinout", Step{"scaleTo", 0.3, 1.0}},
                      {"delay", 0.2},
                      {"fn", [] { ++g_calls; }}});
    case 4:
      return A.cycle({{"union", {Step{"sinBy", 2.0, Vec2{40, 10}, 2, 2}, Step{"rotateBy", 2.0, 360}}},
                      {"reverse", Step{"sinBy", 2.0, Vec2{40, 10}, 2, 2}}});
    default:
      return A.cycle({{"jumpBy", 0.6, Vec2{10, 0}, 15, 2},
                      {"imagerange", "floor1/static/bubble/", 5, 1, 0.08},
                      {"jumpBy", 0.6, Vec2{-10, 0}, 15, 2},
                      {"cycle", {{"rotateTo", 0.05, -0.3}, {"rotateTo", 0.05, 0.3}}, 3}});
  }
}

void buildHouse(int nodes, int lists) {
  engine().reset();
  engine().setErrorHook([](std::string_view) { ++g_errors; });
  auto scene = Node::create();
  engine().runScene(scene);
  // Rooms of 100 things each, the way the floors hang their fixtures and items.
  std::vector<Node::Ptr> all;
  for (int r = 0; r < nodes / 100; ++r) {
    auto room = Node::create();
    scene->addChild(room);
    all.push_back(room);
    for (int k = 1; k < 100; ++k) {
      auto n = std::make_shared<PictureNode>();
      n->setPosition(static_cast<float>(k * 7), static_cast<float>(r * 11));
      room->addChild(n, k % 5);
      all.push_back(n);
    }
  }
  for (int i = 0; i < lists; ++i) A.at(all[(i * 2 + 1) % all.size()], makeList(i));
}

void BM_StepBusyHouse(benchmark::State& state) {
  buildHouse(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // Spread the lists over their phases before measuring.
  engine().advance(3.0);
  for (auto _ : state) engine().step();
  state.counters["lists"] = static_cast<double>(engine().actions().size());
  state.counters["errors"] = g_errors;
  engine().reset();
}
BENCHMARK(BM_StepBusyHouse)->Args({2000, 1000})->Unit(benchmark::kMicrosecond);

void BM_BuildList(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(makeList(i++));
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMicrosecond);

// Tearing a big scene down: every node leaving stops its own lists.
void BM_Teardown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    buildHouse(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    state.ResumeTiming();
    engine().runScene(Node::create());
    engine().flushRemovals();
  }
  state.counters["lists_left"] = static_cast<double>(engine().actions().size());
  engine().reset();
}
BENCHMARK(BM_Teardown)->Args({16000, 8000})->Unit(benchmark::kMillisecond)->Iterations(5);

// Building it: every list started through A.at, which asks whether the list already runs.
void BM_Build(benchmark::State& state) {
  for (auto _ : state) {
    buildHouse(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    state.PauseTiming();
    engine().reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Build)->Args({16000, 8000})->Unit(benchmark::kMillisecond)->Iterations(5);

// Sprites, some running an endless line of an eased move, a turn, a pause and a fade.
void BM_PeerStep(benchmark::State& state) {
  engine().reset();
  auto scene = Node::create();
  engine().runScene(scene);
  const int sprites = static_cast<int>(state.range(0));
  const int lists = static_cast<int>(state.range(1));
  std::vector<Node::Ptr> all;
  for (int i = 0; i < sprites; ++i) {
    auto s = Sprite::create();
    s->setPosition(static_cast<float>(i % 100 * 10), static_cast<float>(i / 100 * 10));
    scene->addChild(s);
    all.push_back(s);
  }
  for (int i = 0; i < lists; ++i)
    A.at(all[static_cast<size_t>(i) * all.size() / static_cast<size_t>(lists)],
         A.cycle({{"easing", "sineinout", Step{"moveBy", 1.0, Vec2{50, 20}}},
                  {"rotateBy", 2.0, 360},
                  {"delay", 0.5},
                  {"fadeTo", 0.5, 51}}));
  engine().advance(1.7);
  for (auto _ : state) engine().step(1.0 / 60);
  state.counters["lists"] = static_cast<double>(engine().actions().size());
  state.counters["ns_per_list"] = benchmark::Counter(
      static_cast<double>(lists) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine().reset();
}
BENCHMARK(BM_PeerStep)->Args({2000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
