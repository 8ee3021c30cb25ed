/*
 * Drives particle effects with the engine's clock and checks how many particles they emit, how
 * these change with age, when an effect leaves the scene and what reaches the renderer. A test
 * fills in a definition, makes a system from it, adds it to the running scene and advances the
 * engine; outside the scene a system emits nothing. Engine, files and assets are shared state, so
 * the fixture resets them on both sides of a test. Drawing is checked with a renderer that records
 * its calls instead of painting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/services.h"

using eng::engine;
using eng::files;
using eng::Node;
using eng::ParticleDef;
using eng::ParticleSystem;
using eng::Vec2;

namespace {

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    eng::assets().reset();
    files().addSearchPath("src/");
    files().addSearchPath("res/");
    files().setLogSink([this](std::string_view l) { log.emplace_back(l); });
    scene = Node::create();
    engine().runScene(scene);
  }
  // The log sink points into this fixture, so the services are reset while log still exists.
  void TearDown() override {
    eng::resetServices();
    eng::assets().reset();
  }
  // The returned pointer is a second owner beside the scene: a test that waits for the effect to
  // be freed must let go of it first.
  ParticleSystem::Ptr add(const ParticleDef& def) {
    auto p = ParticleSystem::create(def);
    scene->addChild(p);
    return p;
  }
  // A life of 100 seconds outlasts the runs that use this definition, so the number of live
  // particles equals the number emitted.
  static ParticleDef longLived() {
    ParticleDef d;
    d.life = 100;
    d.speed = 50;
    d.speedVar = 20;
    d.angleVar = 180;
    d.posVar = {10, 10};
    return d;
  }

  Node::Ptr scene;
  std::vector<std::string> log;
};

TEST_F(ParticlesTest, FiniteEffectsEmitTheirCount) {
  // Without a rate, a positive duration spreads the count, and a zero or negative one emits it at
  // once. With a rate, 20 per second for 1 second gives 20, and 40 per second meets its cap of 10
  // after a quarter of a second.
  struct Case {
    const char* what;
    float rate;
    int count;
    float duration;
    double run;
    int expected;
  } cases[] = {
      {"count over a duration", 0, 30, 0.5f, 0.6, 30},
      {"count at once", 0, 12, 0, 0.1, 12},
      {"count at once, no duration", 0, 7, -1, 0.1, 7},
      {"rate for a duration", 20, 0, 1.0f, 2.0, 20},
      {"rate capped by a count", 40, 10, -1, 2.0, 10},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleDef d = longLived();
    d.rate = c.rate;
    d.count = c.count;
    d.duration = c.duration;
    auto p = add(d);
    engine().advance(c.run);
    EXPECT_EQ(p->emittedCount(), c.expected);
    EXPECT_EQ(int(p->particles().size()), c.expected);
    EXPECT_FALSE(p->isActive());
    // The particles would live on for 100 seconds and keep the effect in the scene, so it is taken
    // out by hand before the next row.
    p->removeFromParent();
  }
}

TEST_F(ParticlesTest, CountOverADurationComesOutEvenly) {
  ParticleDef d = longLived();
  d.count = 30;
  d.duration = 0.5f;
  auto p = add(d);
  engine().advance(0.25);
  // 30 particles over 0.5 seconds are 60 per second, so 15 are due after 0.25; the tolerance
  // allows for one falling on either side of a step.
  EXPECT_NEAR(p->emittedCount(), 15, 1);
  EXPECT_TRUE(p->isActive());
}

TEST_F(ParticlesTest, FinishedEffectRemovesItselfAfterItsParticlesDie) {
  ParticleDef d;
  d.count = 10;
  d.duration = 0;
  d.life = 0.5f;
  std::weak_ptr<ParticleSystem> weak;
  {
    // This owner ends with the block. After it the scene holds the effect, so the weak pointer
    // tells when the scene has let go.
    auto p = add(d);
    weak = p;
    engine().step();
    EXPECT_EQ(p->particles().size(), 10u);
  }
  // Just over 0.4 seconds in, the particles with their life of 0.5 are still alive; the further
  // 0.2 below takes them past it.
  engine().advance(0.4);
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->parent(), scene.get());
  engine().advance(0.2);
  EXPECT_TRUE(scene->children().empty());
  EXPECT_TRUE(weak.expired());  // freed once the step has returned
}

TEST_F(ParticlesTest, WithoutAutoRemoveAFinishedEffectStays) {
  ParticleDef d;
  d.count = 3;
  d.duration = 0;
  d.life = 0.1f;
  d.autoRemove = false;
  auto p = add(d);
  engine().advance(0.5);
  EXPECT_TRUE(p->isFinished());
  EXPECT_EQ(p->parent(), scene.get());
  // A finished effect can be started again: the count of 3 comes out anew, in a single step
  // because the duration is zero.
  p->resetSystem();
  engine().step();
  EXPECT_EQ(p->particles().size(), 3u);
}

TEST_F(ParticlesTest, ForeverEffectRunsUntilStopped) {
  ParticleDef d;
  d.rate = 30;
  d.duration = -1;
  d.life = 0.5f;
  auto p = add(d);
  engine().advance(10);
  EXPECT_EQ(p->emittedCount(), 300);
  EXPECT_NEAR(double(p->particles().size()), 15, 1);  // rate × life alive at a time
  EXPECT_FALSE(p->isFinished());
  p->stopSystem();
  int emitted = p->emittedCount();
  // The youngest particles have up to 0.5 seconds left when emission stops. After 0.3 some remain
  // and hold the effect in the scene; after 0.6 none do, and it removes itself.
  engine().advance(0.3);
  EXPECT_EQ(p->emittedCount(), emitted);
  EXPECT_EQ(p->parent(), scene.get());  // particles still alive
  engine().advance(0.3);
  EXPECT_TRUE(scene->children().empty());
}

TEST_F(ParticlesTest, ParticlesFollowTheirDefinitionOverTheirLife) {
  ParticleDef d;
  d.count = 1;
  d.duration = 0;
  d.life = 1.0f;
  d.speed = 100;
  d.angle = 90;  // up
  d.gravity = {0, -100};
  d.startSize = 20;
  d.endSize = 10;
  d.startColor = {1, 0, 0, 1};
  d.endColor = {0, 0, 1, 0};
  d.spin = 0;
  d.endSpin = 180;
  auto p = add(d);
  engine().step();  // born
  engine().advance(0.5);
  ASSERT_EQ(p->particles().size(), 1u);
  const auto& q = p->particles()[0];
  // y = v·t − g·t²/2 = 50 − 12.5 at t = 0.5 (stepping adds a little).
  EXPECT_NEAR(q.position.x, 0, 1e-3);
  EXPECT_NEAR(q.position.y, 37.5, 1.0);
  // Halfway through a life of 1 second each value stands midway between start and end: size 20 to
  // 10 gives 15, red 1 to 0 gives 0.5, and rotation 0 to 180 gives 90.
  EXPECT_NEAR(q.size, 15, 0.1);
  EXPECT_NEAR(q.color.r, 0.5, 0.01);
  EXPECT_NEAR(q.color.b, 0.5, 0.01);
  EXPECT_NEAR(q.color.a, 0.5, 0.01);
  EXPECT_NEAR(q.rotation, 90, 1);
}

TEST_F(ParticlesTest, SameSeedSamePositions) {
  auto run = [&](uint64_t seed) {
    engine().reset();
    // The seed is set before the effect exists, so every random draw for its particles comes after
    // it.
    engine().seed(seed);
    scene = Node::create();
    engine().runScene(scene);
    ParticleDef d = longLived();
    d.rate = 50;
    d.lifeVar = 0.5f;
    d.startSizeVar = 4;
    auto p = add(d);
    engine().advance(0.5);
    std::vector<Vec2> out;
    for (auto& q : p->particles()) out.push_back(q.position);
    return out;
  };
  auto a = run(42);
  // 50 per second for 0.5 seconds gives 25. Stopping here on another number keeps two empty lists
  // from passing as equal below.
  ASSERT_EQ(a.size(), 25u);
  EXPECT_EQ(run(42), a);
  EXPECT_NE(run(43), a);
}

TEST_F(ParticlesTest, OnlyRunsWhileInTheRunningScene) {
  ParticleDef d;
  d.rate = 60;
  d.life = 100;
  auto p = ParticleSystem::create(d);
  engine().advance(0.5);
  EXPECT_EQ(p->emittedCount(), 0);  // not in the tree

  scene->addChild(p);
  engine().advance(0.5);
  EXPECT_EQ(p->emittedCount(), 30);

  p->removeFromParent();  // cleanup stops it
  engine().advance(0.5);
  EXPECT_EQ(p->emittedCount(), 30);

  scene->addChild(p);  // and it runs again when put back
  engine().advance(0.5);
  // The total goes on from 30 instead of starting over: removal halts emission but keeps the
  // count, and the local pointer keeps the system alive meanwhile.
  EXPECT_EQ(p->emittedCount(), 60);
}

TEST_F(ParticlesTest, MaxParticlesCapsTheLiveOnesButTheEffectStillEnds) {
  ParticleDef d;
  d.count = 50;
  d.duration = 0;
  d.life = 0.2f;
  d.maxParticles = 20;
  auto p = add(d);
  engine().step();
  EXPECT_EQ(p->particles().size(), 20u);
  // The 30 births beyond the cap leave no particle but still count as emitted. The count is thus
  // used up at once, and the effect ends when the 20 live ones die.
  EXPECT_EQ(p->emittedCount(), 50);
  engine().advance(0.5);
  EXPECT_TRUE(scene->children().empty());
}

TEST_F(ParticlesTest, EffectsByNameAndFromFiles) {
  for (const char* name : {"sparkle", "pop", "water_drop", "leaf", "particles/sparkle.json"}) {
    SCOPED_TRACE(name);
    auto p = ParticleSystem::create(name);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->effectName(), name);
  }
  // The message is built only when the check fails, so front() is not called on an empty log.
  EXPECT_TRUE(log.empty()) << log.front();  // the shipped definitions are clean

  auto sparkle = ParticleSystem::create("sparkle");
  EXPECT_TRUE(sparkle->definition().additive);
  EXPECT_GT(sparkle->definition().count, 0);
  EXPECT_TRUE(ParticleSystem::create("water_drop")->definition().emitsForever());

  EXPECT_EQ(ParticleSystem::create("no_such_effect"), nullptr);
  EXPECT_EQ(log.size(), 1u);
}

// Records what reaches the back end.
class RecordingRenderer : public eng::Renderer {
 public:
  // The image is kept as a bare pointer for comparing identity; it does not keep the picture
  // alive.
  struct Call {
    const eng::Image* image;
    eng::Affine toCanvas;
    eng::Tint tint;
    eng::BlendMode blend;
  };
  std::vector<Call> calls;

  eng::Size canvasSize() const override { return {1024, 768}; }
  void beginFrame(std::optional<eng::Color4B>) override {}
  void endFrame() override {}
  // The content is drawn without its mask, so images inside a clipped node would be recorded too.
  void drawClipped(const DrawFn&, const DrawFn& content, float, bool) override { content(*this); }

 protected:
  void canvasImage(const eng::Image& image, const eng::PixelRect&, const eng::Affine& toCanvas,
                   const eng::Tint& tint, eng::BlendMode blend) override {
    calls.push_back({&image, toCanvas, tint, blend});
  }
  void canvasFill(std::span<const Vec2>, std::span<const int>, const eng::Tint&, eng::BlendMode) override {}
};

TEST_F(ParticlesTest, DrawsEachParticleWithItsColourSizeAndBlend) {
  ParticleDef d;
  d.count = 4;
  d.duration = 0;
  d.life = 10;
  d.startSize = 20;
  d.startColor = {1, 0.5f, 0, 1};
  d.additive = true;
  auto p = add(d);
  p->setPosition(100, 200);
  p->setOpacity(128);
  engine().step();
  ASSERT_EQ(p->particles().size(), 4u);

  RecordingRenderer r;
  r.drawScene(*scene);
  ASSERT_EQ(r.calls.size(), 4u);
  for (auto& c : r.calls) {
    // No texture is named in the definition, so the built-in dot is used, the same image for each
    // particle.
    EXPECT_EQ(c.image, ParticleSystem::softDot().get());
    EXPECT_EQ(c.blend, eng::BlendMode::Additive);
    EXPECT_FLOAT_EQ(c.tint.r, 1);
    EXPECT_FLOAT_EQ(c.tint.g, 0.5f);
    EXPECT_NEAR(c.tint.a, 128 / 255.0, 1e-3);  // the node's opacity cascades
    // Speed and position spread keep their default of zero, so all four particles sit exactly on
    // the node's position.
    Vec2 centre = c.toCanvas.apply({16, 16});  // middle of the 32 px dot
    EXPECT_NEAR(centre.x, 100, 1e-3);
    EXPECT_NEAR(centre.y, 200, 1e-3);
    // The determinant is the area scale: 20 / 32 = 0.625 each way, about 0.39 in all. Its sign is
    // dropped because a flipped axis would make it negative.
    EXPECT_NEAR(std::fabs(c.toCanvas.determinant()), (20.0 / 32) * (20.0 / 32), 1e-4);  // 20 points wide
  }

  p->stopSystem();
  engine().advance(11);
  RecordingRenderer after;
  after.drawScene(*scene);
  EXPECT_TRUE(after.calls.empty());
}

TEST_F(ParticlesTest, TextureComesFromTheAssets) {
  ParticleDef d;
  d.texture = "particles/star.png";
  EXPECT_EQ(ParticleSystem::create(d)->texture(), eng::assets().picture("particles/star.png"));
}

TEST(ParticleDefinition, ReadsFieldsAndNamesBadOnes) {
  auto j = nlohmann::json::parse(R"({
    "rate": 12, "duration": 2, "life": 0.5, "startColor": [255, 0, 0], "endColor": [0, 0, 255, 0],
    "gravity": [0, -10], "blend": "additive", "texture": "particles/star.png",
    "speed": "fast", "colour": [1, 2, 3], "posVar": [1]
  })");
  std::vector<std::string> warnings;
  // Reading goes on past a bad field: the good ones around it are still taken over.
  ParticleDef d = ParticleDef::fromJson(j, &warnings);
  EXPECT_EQ(d.rate, 12);
  EXPECT_EQ(d.duration, 2);
  EXPECT_EQ(d.life, 0.5f);
  // Colour parts run from 0 to 255 in the file and from 0 to 1 in the definition. A colour of
  // three numbers is opaque.
  EXPECT_EQ(d.startColor, (eng::ParticleColor{1, 0, 0, 1}));
  EXPECT_EQ(d.endColor, (eng::ParticleColor{0, 0, 1, 0}));
  EXPECT_EQ(d.gravity, Vec2(0, -10));
  EXPECT_TRUE(d.additive);
  EXPECT_EQ(d.texture, "particles/star.png");
  EXPECT_EQ(d.speed, 0);          // bad value: the default stays
  EXPECT_EQ(d.posVar, Vec2(0, 0));
  ASSERT_EQ(warnings.size(), 3u);  // speed, colour, posVar
}

TEST(ParticleTexture, SoftDotIsRoundAndClearAtTheRim) {
  auto dot = ParticleSystem::softDot();
  ASSERT_EQ(dot->width(), 32);
  EXPECT_EQ(dot->alphaAt(0, 0), 0);
  EXPECT_EQ(dot->alphaAt(0, 16), 0);
  EXPECT_GT(dot->alphaAt(16, 16), 200);
  // Alpha falls off from the middle outwards: 8 pixels up it is already lower.
  EXPECT_GT(dot->alphaAt(16, 16), dot->alphaAt(16, 8));
  EXPECT_EQ(dot->pixel(16, 16).r, 255);
}

}  // namespace
