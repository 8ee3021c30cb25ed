/*
 * Both helpers pass their bounds to the engine's generator, so a draw through one shifts the
 * other's later results.
 */
#include "zk/random.h"

#include "engine/engine.h"

namespace zk {

const NumberTools N;
const RandomTools RD;

int NumberTools::random(int lo, int hi) const { return static_cast<int>(eng::engine().randomInt(lo, hi)); }
int RandomTools::number(int lo, int hi) const { return static_cast<int>(eng::engine().randomInt(lo, hi)); }

}  // namespace zk
