// Pictures made in code and pixel look-ups in world coordinates for the rendering tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/image.h"
#include "engine/shapes.h"
#include "engine/soft_renderer.h"

namespace rtest {

using namespace eng;

inline ImagePtr solid(int w, int h, Color4B c) {
  auto img = Image::create(w, h);
  img->fill(c);
  return img;
}

// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right yellow.
inline ImagePtr quadrants(int w, int h) {
  auto img = Image::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool right = x >= w / 2, bottom = y >= h / 2;
      Color4B c = !bottom ? (right ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255})
                          : (right ? Color4B{255, 255, 0, 255} : Color4B{0, 0, 255, 255});
      img->setPixel(x, y, c);
    }
  return img;
}

// A rounded rectangle: transparent outside the corner arcs.
inline ImagePtr roundedRect(int w, int h, float radius, Color4B c) {
  auto img = Image::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float cx = std::clamp(px, radius, w - radius), cy = std::clamp(py, radius, h - radius);
      if (std::hypot(px - cx, py - cy) <= radius) img->setPixel(x, y, c);
    }
  return img;
}

// The canvas pixel under a world point of an image rendered with one world unit per pixel.
inline Color4B at(const Image& img, float wx, float wy) {
  return img.pixel(int(std::floor(wx)), img.height() - 1 - int(std::floor(wy)));
}

inline ::testing::AssertionResult near(Color4B got, Color4B want, int tol = 2) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                       << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b) << "," << int(want.a) << ")";
}

inline constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// Renders `root` on a w x h canvas, one world unit per pixel, over `bg`.
inline ImagePtr draw(Node& root, int w, int h, Color4B bg = kBlack) {
  return renderToImage(root, {0, 0, float(w), float(h)}, {float(w), float(h)}, bg);
}

inline ColorRect::Ptr rect(float x, float y, float w, float h, Color4B c) {
  auto r = ColorRect::create({w, h}, c);
  r->setPosition(x, y);
  return r;
}

}  // namespace rtest
