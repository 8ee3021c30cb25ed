// The two mirrors of the upper floor: frame, glass and highlight, a clip on the glass with an
// empty texture inside, no drops; the bathroom mirror's one snapshot of a character shows in
// its glass and nowhere else.
#include <gtest/gtest.h>

#include <cstring>

#include "app/lavira/node/S_mirror.h"
#include "app/lavira/node/S_mirror2.h"
#include "container_fixture.h"
#include "engine/image.h"
#include "engine/soft_renderer.h"

namespace {

using eng::Vec2;
using lavira::S_mirror;
using lavira::S_mirror2;

class MirrorsTest : public containers::ContainerTest {
 protected:
  // The mirror alone, one pixel a point, over its own box in its parent's space.
  static eng::ImagePtr picture(S_mirror& m) {
    const eng::Rect box = m.boundingBox();
    return eng::renderToImage(m, box, box.size);
  }
  static bool transparent(const eng::RenderTexture& t) {
    auto img = t.newImage();
    for (int i = 0; i < img->width() * img->height(); ++i)
      if (img->data()[i * 4 + 3] != 0) return false;
    return true;
  }
};

TEST_F(MirrorsTest, BothMirrorsHangWithAClippedEmptyGlassAndTakeNoDrops) {
  S_mirror* mirror = openAround<S_mirror>(2, 2801);
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->_categoryName, "s_mirror");
  EXPECT_EQ(main()->_showMirror.lock().get(), mirror);
  ASSERT_NE(mirror->_clip, nullptr);
  EXPECT_EQ(mirror->_clip->parent(), mirror);
  EXPECT_EQ(mirror->_clip->alphaThreshold(), 0);
  EXPECT_FALSE(mirror->_clip->isInverted());
  auto* stencil = dynamic_cast<eng::Sprite*>(mirror->_clip->stencil().get());
  ASSERT_NE(stencil, nullptr);
  EXPECT_EQ(stencil->picturePath(), S_mirror::kGlass);
  EXPECT_EQ(stencil->position(), (Vec2{19, 16}));
  auto& tex = *mirror->_renderTexture;
  EXPECT_EQ(tex.parent(), mirror->_clip.get());
  EXPECT_EQ(tex.contentSize(), (eng::Size{287, 240}));
  EXPECT_FLOAT_EQ(tex.scale(), 0.7f);
  EXPECT_EQ(tex.localZOrder(), 99);
  EXPECT_TRUE(transparent(tex));
  int light = 0;
  for (auto& c : mirror->children())
    if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->picturePath() == S_mirror::kLight) light = s->opacity();
  EXPECT_EQ(light, 120);
  EXPECT_EQ(mirror->sceneState(), (zk::Json{{"snapshot", false}}));

  // Nothing dropped on it is offered to it.
  zk::DynamicNode* item = makeItem("D_toy", 30, 30, {2700, 300});
  dropOn(item, mirror, {75, 72});
  EXPECT_NE(item->parent(), mirror);

  auto mirrors2 = all<S_mirror2>();
  ASSERT_EQ(mirrors2.size(), 1u);
  S_mirror2& m2 = *mirrors2[0];
  EXPECT_EQ(m2._categoryName, "s_mirror2");
  EXPECT_TRUE(m2._ignoreDetect);
  auto* frame = dynamic_cast<eng::Sprite*>(m2._clip->stencil().get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->picturePath(), S_mirror2::kPicture);
  EXPECT_EQ(frame->position(), (Vec2{0, 0}));
  EXPECT_EQ(m2._renderTexture->contentSize(), (eng::Size{266, 240}));
  EXPECT_FLOAT_EQ(m2._renderTexture->scale(), 0.75f);
  EXPECT_EQ(m2._renderTexture->localZOrder(), 0);
  EXPECT_TRUE(transparent(*m2._renderTexture));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MirrorsTest, ASnapshotOfTheCharacterShowsInsideTheGlassOnly) {
  S_mirror* mirror = openAround<S_mirror>(2, 2801);
  ASSERT_NE(mirror, nullptr);
  ASSERT_FLOAT_EQ(mirror->scale(), 1);
  zk::RoleNode* role = makeRole({2700, 300});
  role->sitAction();
  const Vec2 home = role->position();
  mirror->createCharacterHead(home);  // no _roleNode2: nothing drawn
  EXPECT_EQ(mirror->sceneState()["snapshot"], false);
  main()->_roleNode2 = std::static_pointer_cast<zk::RoleNode>(role->shared_from_this());

  auto before = picture(*mirror);
  auto oldTexture = mirror->_renderTexture;
  mirror->createCharacterHead(home);
  EXPECT_NE(mirror->_renderTexture, oldTexture);  // a new texture
  EXPECT_EQ(oldTexture->parent(), nullptr);
  EXPECT_EQ(role->position(), home);
  EXPECT_EQ(role->pose(), zk::RoleNode::Pose::Stand);
  EXPECT_EQ(mirror->sceneState()["snapshot"], true);
  EXPECT_FALSE(transparent(*mirror->_renderTexture));
  auto after = picture(*mirror);

  // The glass (the stencil) covers x 19..131, y 16..129 of the mirror.
  const eng::Rect glass{19, 16, 112, 113};
  const int w = before->width(), h = before->height();
  int changed = 0, outside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (std::memcmp(before->row(y) + x * 4, after->row(y) + x * 4, 4) == 0) continue;
      ++changed;
      const Vec2 local{x + 0.5f, h - y - 0.5f};
      if (!glass.contains(local)) ++outside;
    }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(outside, 0);  // the legs, below the glass in the texture, are cut off
}

}  // namespace
