// Noise over pictures, for the renderer's tests and benchmarks: flat placeholder colours would
// let 2 x 2 blocks of one colour short-cut the bilinear filter and hide a wrong weight.
#pragma once

#include <cstdint>

#include "engine/image.h"

namespace noise {

inline uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// The noise value of pixel i of a picture, by seed.
inline uint32_t at(uint32_t i, uint32_t seed) { return hash(i * 2654435761u + seed); }

// Noise of +-48 on every straight channel of `img`, premultiplied again; the alpha is kept, so
// clear pixels stay clear and opaque ones opaque.
inline void texture(eng::Image& img, uint32_t seed) {
  uint8_t* p = img.data();
  const uint32_t n = uint32_t(img.width()) * uint32_t(img.height());
  for (uint32_t i = 0; i < n; ++i, p += 4) {
    const int a = p[3];
    if (!a) continue;
    const uint32_t h = at(i, seed);
    for (int c = 0; c < 3; ++c) {
      int straight = p[c] * 255 / a + int((h >> (8 * c)) & 95) - 48;
      straight = straight < 0 ? 0 : straight > 255 ? 255 : straight;
      p[c] = uint8_t((straight * a + 127) / 255);
    }
  }
  img.markChanged();
}

}  // namespace noise
