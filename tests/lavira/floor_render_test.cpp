// Both floors as the screen shows them, drawn by the software renderer's axis-aligned path and
// by its general path only: the same frames within one level a channel. The floor scale
// (768/744) resamples every floor picture, so the frames are almost all the new path. Leaving
// hidden pixels out and the SSE2 kernels in place of AVX2 give the same frames bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "com/HouseLists.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "house_shell_fixture.h"
#include "texture_noise.h"

namespace {

// The pictures of the open floor swapped for textured copies (noise over their colours, their
// alpha kept): flat placeholders would hide a wrong weight behind 2 x 2 blocks of one colour.
void textureFloor(eng::Node& root) {
  std::map<const eng::Image*, eng::ImagePtr> copies;
  std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
    if (auto* s = dynamic_cast<eng::Sprite*>(&n); s && s->image()) {
      auto& copy = copies[s->image().get()];
      if (!copy) {
        copy = s->image()->clone();
        noise::texture(*copy, uint32_t(copies.size()));
      }
      s->setImage(copy, s->sourceRect());
    }
    for (auto& c : n.children()) walk(*c);
  };
  walk(root);
}

class FloorRenderTest : public houseshell::HouseShellTest {};

TEST_F(FloorRenderTest, BothPathsDrawTheSameFloors) {
  // The busiest screen of each (bench/busiest_screen_bench.cpp), a middle one and the right
  // end; x of the scroll root, 0 showing the left end.
  for (int floor : {1, 2}) {
    ASSERT_TRUE(lavira::fillFloorFromTable(floor));
    ASSERT_TRUE(openFloor(floor));
    finishTransition();
    eng::engine().advance(1);  // the cover gone
    auto* scene = eng::engine().runningScene().get();
    textureFloor(*scene);
    for (float x : {-64.0f, -2300.0f, -4188.0f}) {
      SCOPED_TRACE(::testing::Message() << "floor " << floor << " at " << x);
      main()->_bg->setPosition(x, 0);
      auto frame = [&](auto setup, eng::SoftRenderer::PathCounts* counts = nullptr) {
        auto img = eng::Image::create(1024, 768);
        eng::SoftRenderer r(img);
        setup(r);
        r.renderFrame(scene);
        if (counts) *counts = r.pathCounts();
        return img;
      };
      eng::SoftRenderer::PathCounts counts;
      auto fast = frame([](eng::SoftRenderer&) {}, &counts);
      auto general = frame([](eng::SoftRenderer& r) { r.setGeneralPathOnly(true); });
      auto everything = frame([](eng::SoftRenderer& r) { r.setSkipHidden(false); });
      EXPECT_GT(counts.scaled, 20);
      EXPECT_GT(counts.hidden, 1024 * 768 / 4);
      auto worst = [](const eng::Image& p, const eng::Image& q, long& off) {
        int w = 0;
        off = 0;
        const uint8_t *a = p.data(), *b = q.data();
        for (size_t i = 0; i < size_t(1024) * 768 * 4; ++i) {
          int d = std::abs(int(a[i]) - int(b[i]));
          w = std::max(w, d);
          off += d > 0;
        }
        return w;
      };
      long off;
      EXPECT_LE(worst(*fast, *general, off), 1) << off << " channels differ";
      EXPECT_EQ(worst(*fast, *everything, off), 0) << off << " channels differ with everything drawn";
      if (eng::SoftRenderer::setAvx2(false)) ADD_FAILURE() << "AVX2 not turned off";
      auto sse2 = frame([](eng::SoftRenderer&) {});
      eng::SoftRenderer::setAvx2(true);
      EXPECT_EQ(worst(*fast, *sse2, off), 0) << off << " channels differ on SSE2";
    }
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
