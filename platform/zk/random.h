// N and RD: random whole numbers for the module, both bounds included, drawn from the engine's
// one seeded generator (--seed), so a seeded run repeats exactly.
#pragma once

namespace zk {

struct NumberTools {
  int random(int lo, int hi) const;
};

struct RandomTools {
  int number(int lo, int hi) const;
};

extern const NumberTools N;
extern const RandomTools RD;

}  // namespace zk
