// Both floors as the screen shows them, drawn by the software renderer's axis-aligned path and
// by its general path only: the same frames within one level a channel. The floor scale
// (768/744) resamples every floor picture, so the frames are almost all the new path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "com/HouseLists.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "house_shell_fixture.h"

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
        uint8_t* p = copy->data();
        for (long i = 0; i < long(copy->width()) * copy->height(); ++i, p += 4)
          for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min<int>(p[c] ^ (i * 37 + c * 11) % 29, p[3]));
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
      auto fast = eng::Image::create(1024, 768), general = eng::Image::create(1024, 768);
      eng::SoftRenderer rf(fast), rg(general);
      rg.setGeneralPathOnly(true);
      rf.renderFrame(scene);
      rg.renderFrame(scene);
      EXPECT_GT(rf.pathCounts().scaled, 20);
      int worst = 0;
      long off = 0;
      const uint8_t *a = fast->data(), *b = general->data();
      for (size_t i = 0; i < size_t(1024) * 768 * 4; ++i) {
        int d = std::abs(int(a[i]) - int(b[i]));
        worst = std::max(worst, d);
        off += d > 0;
      }
      EXPECT_LE(worst, 1) << off << " channels differ";
    }
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
