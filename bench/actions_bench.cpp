// One clock step of a busy house: 2,000 nodes in the running scene, 1,000 running action lists
// of the kinds the rooms use (moves, fades, frame animations, cycles of lines, eased scales).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions.h"
#include "engine/engine.h"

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

}  // namespace
