/*
 * Draws 200 whole numbers after resetting and seeding the engine, and checks their ranges and that
 * a seed repeats its sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/engine.h"
#include "zk/random.h"

using namespace zk;

TEST(Random, WholeNumbersWithBothBoundsFromTheSeededGenerator) {
  auto draw = [](uint64_t seed) {
    eng::engine().reset();
    eng::engine().seed(seed);
    std::vector<int> v;
    // Odd places draw 2 to 4, even places -1 to 1, so parity separates them below.
    for (int i = 0; i < 200; ++i) v.push_back(i % 2 ? N.random(2, 4) : RD.number(-1, 1));
    return v;
  };
  auto a = draw(42);
  std::set<int> evens, odds;
  for (size_t i = 0; i < a.size(); ++i) (i % 2 ? odds : evens).insert(a[i]);
  EXPECT_EQ(odds, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(evens, (std::set<int>{-1, 0, 1}));
  EXPECT_EQ(draw(42), a);
  EXPECT_NE(draw(43), a);
  EXPECT_EQ(N.random(5, 5), 5);
}
