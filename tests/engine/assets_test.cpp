/*
 * Exercises the asset layer end to end: pictures, frame counts, sound lengths and particle effects
 * are looked up by name, with a manifest in a temporary folder supplying sizes and a PNG, a
 * drawing or a generated placeholder supplying the pixels. The fixture points the shared file
 * service at that folder and collects its log lines, so tests check both the result and how often
 * a problem is reported. Because assets() and files() are shared by the whole process, state is
 * put back around each test. Later tests compare pictures made on the main thread, on workers and
 * from the disk cache, which must agree byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/disk_cache.h"
#include "engine/filesystem.h"
#include "engine/font.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/temp_tree.h"

using eng::assets;
using eng::files;
using eng::Image;
using eng::ImagePtr;
using eng::Size;
using testutil::TempTree;

namespace {

// Numbers and bad entries here are tied to assertions further down. "floor1/bad.png" has zero
// width, "floor1/worse.png" has text for a size and "sfx1" has text for a length; each must be
// skipped with one log line while its neighbours still load. The default of 50 x 40 differs from
// the built-in 64 x 64, so a test can tell which of the two was used.
constexpr const char* kManifest = R"({
  // comments are allowed: the file is edited by hand
  "defaults": { "pictureSize": [50, 40] },
  "pictures": {
    "floor1/static/bed.png": [120, 80],
    "floor1/static/real.png": [120, 80],
    "floor1/dynamic/beach_ball.png": [100, 100],
    "floor1/dynamic/cup.png": { "size": [100, 100], "shape": "ellipse" },
    "floor1/dynamic/plain_ball.png": { "size": [100, 100], "shape": "rect" },
    "floor1/bad.png": [0, 10],
    "floor1/worse.png": "big"
  },
  "frames": {
    "floor2/static/tap/": { "count": 9, "size": [60, 80] },
    "floor1/dynamic/cat_": { "count": 4, "size": [70, 50] }
  },
  "sounds": { "sfx26108005": 2.5, "music/bgm26107001.mp3": 120, "sfx1": "long" },
  "particles": { "glow": { "count": 3, "duration": 0 } },
  "include": ["more/extra.json"]
})";

// A new fixture object is built for each test, so the folder and the log start afresh, while the
// services behind assets() and files() carry on and need the explicit resets.
class AssetsTest : public ::testing::Test {
 protected:
  // Order matters: the manifest and its include must be on disk, the search paths set and the log
  // sink in place before loadManifest(), which finds "manifest.json" under res/ and reports the
  // bad entries into the log. src/ is added first and so is searched before res/.
  void SetUp() override {
    eng::resetServices();
    tree.write("res/manifest.json", kManifest);
    tree.write("res/more/extra.json", R"({"pictures": {"floor2/dynamic/lamp.png": [30, 90]},
                                          "sounds": {"sfx9": 1.25}})");
    tree.write("res/particles/puff.json", R"({"count": 5, "duration": 0})");
    tree.write("res/particles/broken.json", "{ not json");
    files().setRoot(tree.root().string());
    files().addSearchPath("src/");
    files().addSearchPath("res/");
    // The line arrives as a string_view, so it is copied into a string to outlive the call.
    files().setLogSink([this](std::string_view l) { log.emplace_back(l); });
    // With notices on, a missing picture would add a line of its own and upset the tests that
    // count lines or expect an empty log.
    files().setNotFoundNotices(false);
    assets().reset();
    assets().loadManifest();
  }
  void TearDown() override {
    assets().reset();
    files().reset();
  }

  // Checks the outline shared by the rounded rectangle and the ellipse: clear at the four corners,
  // opaque in the middle. For 120 x 80 that reads (0, 0), (119, 0), (0, 79), (119, 79) and (60,
  // 40). It does not suit tiny placeholders, which are filled to the corners.
  static void expectShapeAlpha(const Image& img) {
    int w = img.width(), h = img.height();
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
      EXPECT_EQ(img.alphaAt(x, y), 0) << "corner " << x << "," << y;
    EXPECT_EQ(img.alphaAt(w / 2, h / 2), 255);
  }
  // Sizes are compared first, so memcmp runs only when both buffers have the same length. At four
  // bytes a pixel, 120 x 80 compares 38,400 bytes; the cast makes the product a size_t before it
  // can overflow an int.
  static bool samePixels(const Image& a, const Image& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), size_t(a.width()) * a.height() * 4) == 0;
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int linesMentioning(const std::string& s) const {
    int n = 0;
    for (auto& l : log) n += l.find(s) != std::string::npos;
    return n;
  }

  TempTree tree;
  // Filled from SetUp() on, so it already holds the lines for the bad manifest entries when a test
  // body starts. Tests that expect silence clear it first.
  std::vector<std::string> log;
};

// None of these files is written, so only the manifest can give the size. The cases cover its
// sources: an exact entry, a frame key ending in a slash, a frame key ending in a prefix, an
// included file, and the default when no entry matches.
TEST_F(AssetsTest, MissingPictureIsAPlaceholderOfItsManifestSize) {
  struct Case {
    const char* path;
    Size size;
  } cases[] = {
      {"floor1/static/bed.png", {120, 80}},
      {"floor2/static/tap/3.png", {60, 80}},   // a frame takes its folder's size
      {"floor1/dynamic/cat_2.png", {70, 50}},  // numbered after a prefix
      {"floor2/dynamic/lamp.png", {30, 90}},   // from an included manifest
      {"floor1/static/unknown.png", {50, 40}}, // the manifest's default
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    ImagePtr img = assets().picture(c.path);
    // ASSERT rather than EXPECT, since the lines below dereference the pointer.
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), c.size);
    EXPECT_TRUE(assets().isPlaceholder(c.path));
    expectShapeAlpha(*img);
  }
}

// The manifest says 120 x 80 for this name but the file is 7 x 5: the file's own size must come
// back, not the manifest's.
TEST_F(AssetsTest, RealPictureOnTheSearchPathWins) {
  Image red(7, 5);
  red.fill({255, 0, 0, 255});
  ASSERT_TRUE(red.savePNG(tree.newFile("res/floor1/static/real.png")));
  ImagePtr img = assets().picture("floor1/static/real.png");
  EXPECT_EQ(img->size(), Size(7, 5));
  EXPECT_FALSE(assets().isPlaceholder("floor1/static/real.png"));
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(img->pixel(3, 2), (eng::Color4B{255, 0, 0, 255}));
}

// The file is found but is no picture, so the result is the one a missing file would give, at the
// manifest's 120 x 80. Only the log line tells the two apart.
TEST_F(AssetsTest, UndecodableFileFallsBackToAPlaceholderWithALogLine) {
  tree.write("res/floor1/static/bed.png", "not a png");
  ImagePtr img = assets().picture("floor1/static/bed.png");
  EXPECT_EQ(img->size(), Size(120, 80));
  EXPECT_TRUE(assets().isPlaceholder("floor1/static/bed.png"));
  EXPECT_EQ(linesMentioning("cannot decode"), 1);
}

// Pointer equality shows that "//" and "./" lead to the same cache entry. For the name with the
// res/ prefix only the size is checked, so nothing here promises a shared entry.
TEST_F(AssetsTest, CachedByNormalizedPathAndDeterministic) {
  ImagePtr a = assets().picture("floor1/static/bed.png");
  EXPECT_EQ(assets().picture("floor1//static/bed.png"), a);
  EXPECT_EQ(assets().picture("./floor1/static/bed.png"), a);
  EXPECT_EQ(assets().picture("res/floor1/static/bed.png")->size(), a->size());  // prefixed name

  assets().clearCache();
  ImagePtr again = assets().picture("floor1/static/bed.png");
  // The old picture is still held by a, so the new one cannot reuse its address and the inequality
  // really shows a rebuild. The pixels must match all the same, because a placeholder depends on
  // its name and size, not on when it is made.
  EXPECT_NE(again, a);
  EXPECT_TRUE(samePixels(*again, *a));

  // Another name of the same size gets another tint.
  ImagePtr other = assets().picture("floor1/static/real.png");
  EXPECT_NE(other->pixel(60, 8), a->pixel(60, 8));
}

// The record of reported paths must outlive clearCache(): the third request makes the picture
// again but stays silent. Counting "what.png" as well rules out a second line in other words.
TEST_F(AssetsTest, UnknownSizeIsLoggedOncePerPath) {
  assets().picture("floor1/static/what.png");
  assets().picture("floor1/static/what.png");
  assets().clearCache();
  assets().picture("floor1/static/what.png");
  assets().picture("floor1/static/bed.png");  // known: no line
  EXPECT_EQ(linesMentioning("no size"), 1);
  EXPECT_EQ(linesMentioning("what.png"), 1);
}

// Compares neighbours only, which is what an animation shows in turn: 1 with 2, 2 with 3, up to 8
// with 9. Index 0 holds frame 1, hence the i and i + 1 in the message.
TEST_F(AssetsTest, FramesOfOneFolderDifferFromEachOther) {
  std::vector<ImagePtr> frames;
  for (int i = 1; i <= 9; ++i) frames.push_back(assets().picture("floor2/static/tap/" + std::to_string(i) + ".png"));
  for (size_t i = 1; i < frames.size(); ++i) {
    EXPECT_FALSE(samePixels(*frames[i - 1], *frames[i])) << "frames " << i << " and " << i + 1;
    // The hue moves: the fill near the top edge changes from frame to frame.
    EXPECT_NE(frames[i - 1]->pixel(30, 12), frames[i]->pixel(30, 12)) << i;
  }
}

// Files 1, 2, 3 and 5 exist in fan/, which has no manifest entry: counting goes up from 1 and
// stops at the missing 4, giving 3. The tap/ and cat_ sequences have no files at all, so their 9
// and 4 come from the manifest alone.
TEST_F(AssetsTest, FrameCountFromTheManifestOrTheFilesPresent) {
  Image dot(4, 4);
  dot.fill({0, 0, 255, 255});
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(dot.savePNG(tree.newFile("res/floor1/static/fan/" + std::to_string(i) + ".png")));
  ASSERT_TRUE(dot.savePNG(tree.newFile("res/floor1/static/fan/5.png")));  // after a gap: not counted

  EXPECT_EQ(assets().frameCount("floor2/static/tap/"), 9);
  EXPECT_EQ(assets().frameCount("floor2//static/tap/"), 9);
  EXPECT_EQ(assets().frameCount("floor1/dynamic/cat_"), 4);
  EXPECT_EQ(assets().frameCount("floor1/static/fan/"), 3);
  EXPECT_EQ(assets().frameCount("floor1/static/nothing/"), 0);
}

// The ellipse has radius 50 about (50, 50), and (10, 10) is about 56 away, so it is clear there.
// beach_ball has only a size and gets its ellipse from the name; cup gets one from the manifest;
// plain_ball has a similar name, but "rect" in the manifest overrides it.
TEST_F(AssetsTest, ShapeFollowsTheNameUnlessTheManifestSays) {
  // (10, 10) of a 100×100 picture lies inside the rounded rectangle but outside the ellipse.
  struct Case {
    const char* path;
    bool ellipse;
  } cases[] = {
      {"floor1/dynamic/beach_ball.png", true},
      {"floor1/dynamic/cup.png", true},
      {"floor1/dynamic/plain_ball.png", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    ImagePtr img = assets().picture(c.path);
    expectShapeAlpha(*img);
    EXPECT_EQ(img->alphaAt(10, 10), c.ellipse ? 0 : 255);
  }
}

// Both pictures share key and size, so tint and outline are equal and any difference must come
// from the label.
TEST_F(AssetsTest, PlaceholderCarriesItsName) {
  // Without a font no text can be drawn and the two pictures would be equal, so the test is
  // skipped rather than failed.
  if (!eng::font(12)) GTEST_SKIP() << "no font on this machine";
  eng::PlaceholderSpec spec{.key = "k", .label = "", .size = {160, 80}};
  ImagePtr plain = eng::makePlaceholder(spec);
  spec.label = "bed";
  ImagePtr named = eng::makePlaceholder(spec);
  EXPECT_FALSE(samePixels(*plain, *named));
  // Text stays inside the shape.
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 79}, {159, 79}}) EXPECT_EQ(named->alphaAt(x, y), 0);

  // At 12 x 10 the label must have no effect: a long name and an empty one give identical pixels.
  spec.size = {12, 10};  // too small for text
  spec.label = "";
  ImagePtr smallPlain = eng::makePlaceholder(spec);
  spec.label = "a long name";
  EXPECT_TRUE(samePixels(*smallPlain, *eng::makePlaceholder(spec)));
}

// A shape this small has no room for cut corners, so all six pixels must be opaque; otherwise
// little or nothing would be left to see.
TEST_F(AssetsTest, TinyPlaceholdersAreFilled) {
  ImagePtr img = eng::makePlaceholder({.key = "x", .label = "x", .size = {3, 2}});
  EXPECT_EQ(img->size(), Size(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(img->alphaAt(x, y), 255);
}

// The key may lack the extension while the request has it, or the other way round, and both must
// match. The lengths 2.5, 120 and 1.25 are exact in binary, so plain equality works.
TEST_F(AssetsTest, SoundLengthsByNameWithOrWithoutExtension) {
  EXPECT_EQ(assets().soundLength("sfx26108005"), 2.5);
  EXPECT_EQ(assets().soundLength("sfx26108005.mp3"), 2.5);
  EXPECT_EQ(assets().soundLength("music/bgm26107001.mp3"), 120);
  EXPECT_EQ(assets().soundLength("music/bgm26107001"), 120);
  EXPECT_EQ(assets().soundLength("sfx9"), 1.25);
  EXPECT_EQ(assets().soundLength("sfx1"), std::nullopt);  // ill-typed entry skipped
  EXPECT_EQ(assets().soundLength("sfx404"), std::nullopt);
}

TEST_F(AssetsTest, BadEntriesAreSkippedWithALogLine) {
  // These counts are taken before picture() is called below: asking for a picture without a known
  // size logs its name too, which would make the first count 2.
  EXPECT_EQ(linesMentioning("floor1/bad.png"), 1);
  EXPECT_EQ(linesMentioning("floor1/worse.png"), 1);
  EXPECT_EQ(linesMentioning("sfx1"), 1);
  // pictureSize() gives nothing for a skipped entry and does not hand out the default; picture()
  // is what falls back to 50 x 40.
  EXPECT_EQ(assets().pictureSize("floor1/bad.png"), std::nullopt);
  EXPECT_EQ(assets().picture("floor1/bad.png")->size(), Size(50, 40));
}

// SetUp() has already loaded the good manifest, so the file is overwritten and loaded again after
// a reset. The truncated text yields no entries and no "defaults" either, so the size is the
// built-in 64 x 64 rather than 50 x 40.
TEST_F(AssetsTest, MalformedOrMissingManifestKeepsDefaults) {
  tree.write("res/manifest.json", "{ \"pictures\": ");
  assets().reset();
  assets().loadManifest();
  EXPECT_EQ(linesMentioning("not a JSON object"), 1);
  EXPECT_EQ(assets().picture("floor1/static/bed.png")->size(), Size(64, 64));

  assets().reset();
  assets().loadManifest("nowhere.json");
  EXPECT_EQ(linesMentioning("no manifest nowhere.json"), 1);
  EXPECT_EQ(assets().frameCount("floor2/static/tap/"), 0);
}

TEST_F(AssetsTest, HostileManifestsAndNamesAreRefusedOrCut) {
  // Nesting no manifest has: refused before it is parsed, the defaults stay.
  tree.write("res/manifest.json", "{\"pictures\": " + std::string(200000, '[') + std::string(200000, ']') + "}");
  // Parsing 200,000 nested arrays could exhaust the stack in a recursive reader, so the depth is
  // limited to 64 before parsing.
  assets().reset();
  assets().loadManifest();
  EXPECT_EQ(linesMentioning("nested deeper than 64 levels"), 1);
  EXPECT_EQ(assets().picture("floor1/static/bed.png")->size(), Size(64, 64));
  // Written under the root itself, outside src/ and res/, and still found. The count of 2 below is
  // the manifest's line plus this one, which proves the file was read and refused rather than not
  // found.
  tree.write("particles/deep.json", std::string(1000, '{'));
  EXPECT_EQ(assets().particleDefinition("deep"), nullptr);
  EXPECT_EQ(linesMentioning("nested deeper"), 2);
  // A picture name of 100,000 characters still gives its placeholder (its label is cut).
  ImagePtr img = assets().picture("floor1/" + std::string(100000, 'x') + ".png");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->size(), Size(64, 64));
}

// No loadManifest() after the reset: the first question must load it by itself, using the root and
// search paths that SetUp() left in place.
TEST_F(AssetsTest, ManifestLoadsOnFirstUse) {
  assets().reset();
  EXPECT_EQ(assets().pictureSize("floor1/static/bed.png"), Size(120, 80));
}

// "glow" is defined inside the manifest and "puff" in a file of its own. Asking by name and by
// file path must return the same pointer, so the definition is stored once however it is named.
TEST_F(AssetsTest, ParticleDefinitionsByNameOrFile) {
  const nlohmann::json* glow = assets().particleDefinition("glow");
  ASSERT_TRUE(glow);
  EXPECT_EQ((*glow)["count"], 3);
  const nlohmann::json* puff = assets().particleDefinition("puff");  // res/particles/puff.json
  ASSERT_TRUE(puff);
  EXPECT_EQ((*puff)["count"], 5);
  EXPECT_EQ(assets().particleDefinition("particles/puff.json"), puff);

  EXPECT_EQ(assets().particleDefinition("nothing"), nullptr);
  // Asked a second time on purpose: the failure is remembered, so the log still holds one line.
  EXPECT_EQ(assets().particleDefinition("nothing"), nullptr);
  EXPECT_EQ(linesMentioning("nothing"), 1);
  EXPECT_EQ(assets().particleDefinition("broken"), nullptr);
  EXPECT_EQ(linesMentioning("broken.json"), 1);
}

// The shipped manifest and effects must load cleanly.
TEST(ShippedAssets, ManifestAndEffectsLoadWithoutComplaint) {
  // Uses no fixture and sets no root, so after the reset the paths lead to the program's own res/
  // folder instead of a temporary one.
  files().reset();
  assets().reset();
  std::vector<std::string> log;
  files().setLogSink([&](std::string_view l) { log.emplace_back(l); });
  files().addSearchPath("src/");
  files().addSearchPath("res/");
  assets().loadManifest();
  EXPECT_EQ(assets().frameCount("floor2/static/tap/"), 9);
  EXPECT_EQ(assets().pictureSize("floor2/static/tap/1.png"), Size(60, 80));
  EXPECT_EQ(assets().soundLength("sfx26108005"), 2.5);
  EXPECT_EQ(assets().soundLength("music/bgm26107001.mp3"), 120);
  for (const char* fx : {"sparkle", "pop", "water_drop", "leaf"}) EXPECT_TRUE(assets().particleDefinition(fx)) << fx;
  EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
  // The sink refers to the log local to this test, so the services are put back before that log
  // goes out of scope.
  assets().reset();
  files().reset();
}

}  // namespace

// The generator fills each row's inside run in one go and skips hypot where it is exact; it must
// write every pixel the per-pixel way does, on sizes round the corner, border and tiny limits.
TEST_F(AssetsTest, FastPlaceholdersMatchThePerPixelOnes) {
  // Sizes are floats because fractional ones such as 10 x 7.6 must also come out the same from
  // both ways. The defaults describe a plain rounded rectangle: first frame, no holes.
  struct Case {
    float w, h;
    bool ellipse = false, square = false;
    int frame = 0;
    std::vector<eng::PlaceholderHole> holes = {};
  };
  // Besides the plain sizes, frames 2 and 3 vary the hue, ellipses and squares change the outline,
  // and one hole begins at (-5, -5), outside the picture, so clipping is compared too.
  const std::vector<Case> cases = {
      {1, 1}, {3, 2}, {7, 40}, {8, 8}, {9, 13}, {10, 7.6f}, {23, 24}, {24, 24}, {48, 49},
      {64, 64, false, false, 2}, {95.5f, 33}, {100, 101, true}, {7, 7, true}, {31, 200, true, false, 3},
      {128, 96, false, true}, {333, 77}, {744, 202}, {1024, 768}, {1536, 768, false, true},
      {400, 300, false, true, 0, {{50, 60, 120, 90}, {250, 40, 80, 200}}},
      {90, 90, false, false, 0, {{-5, -5, 30, 30}}},
  };
  for (const Case& c : cases) {
    eng::PlaceholderSpec spec{.key = "floor1/static/case.png", .label = "case", .size = {c.w, c.h},
                              .ellipse = c.ellipse, .frame = c.frame, .frames = 4, .square = c.square,
                              .holes = c.holes};
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << (c.ellipse ? " ellipse" : "")
                                      << (c.square ? " square" : "") << " holes " << c.holes.size());
    ImagePtr fast = eng::makePlaceholder(spec);
    ImagePtr slow = eng::detail::makePlaceholder(spec, true);
    EXPECT_TRUE(samePixels(*fast, *slow));
    // The first comparison uses the tint derived from the key; this repeats it with a colour set
    // by hand, since both ways must agree there as well.
    spec.color = eng::Color3B{200, 30, 90};
    EXPECT_TRUE(samePixels(*eng::makePlaceholder(spec), *eng::detail::makePlaceholder(spec, true)));
  }
}

// ---------------------------------------------------------------------------------------------
// Drawings (SVG) in place of missing PNGs.

namespace {
// Red on the left half, clear on the right, in its own 120 x 80 units.
constexpr const char* kHalfRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80">)"
    R"(<rect x="0" y="0" width="60" height="80" fill="#ff0000"/></svg>)";
}  // namespace

TEST_F(AssetsTest, DrawingStandsInForAMissingPictureAtItsManifestSize) {
  // Drops the lines about bad manifest entries from SetUp(), because the test ends by requiring an
  // empty log.
  log.clear();
  tree.write("res/floor1/static/bed.svg", kHalfRed);
  // A drawing of another aspect is fitted into the manifest's size all the same.
  tree.write("res/floor1/dynamic/cup.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="#00f"/></svg>)");
  // Frames of a sequence, and a drawing found in a pack like any other file.
  tree.write("res/floor2/static/tap/2.svg", kHalfRed);
  tree.write("res/box.bin", testutil::makeZip({{"res/floor2/dynamic/lamp.svg", kHalfRed}}));
  ASSERT_TRUE(files().mountPack("res/box.bin"));

  // Each drawing is scaled by the smaller of the two ratios. The lamp's 120 x 80 units go into 30
  // x 90 at a quarter, giving 30 x 20 pixels with red on the left 15 columns, so (5, 5) is red.
  // The circle's 10 x 10 units go into 100 x 100 at ten times, with blue at the centre.
  struct Case {
    const char* path;
    Size size;
    int x, y;  // a pixel inside the drawing, and its colour
    eng::Color4B colour;
  } cases[] = {
      {"floor1/static/bed.png", {120, 80}, 30, 40, {255, 0, 0, 255}},
      {"floor1/dynamic/cup.png", {100, 100}, 50, 50, {0, 0, 255, 255}},
      {"floor2/static/tap/2.png", {60, 80}, 10, 10, {255, 0, 0, 255}},  // 120 x 80 units fitted: 60 x 40 pixels
      {"floor2/dynamic/lamp.png", {30, 90}, 5, 5, {255, 0, 0, 255}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    ImagePtr img = assets().picture(c.path);
    EXPECT_EQ(img->size(), c.size);
    EXPECT_EQ(img->scale(), 1.0f);
    EXPECT_FALSE(assets().isPlaceholder(c.path));
    EXPECT_EQ(img->pixel(c.x, c.y), c.colour);
  }
  // Transparent outside the shape: touch tests by opacity see through it.
  EXPECT_EQ(assets().picture("floor1/static/bed.png")->alphaAt(90, 40), 0);
  EXPECT_EQ(assets().picture("floor1/dynamic/cup.png")->alphaAt(1, 1), 0);
  // The fitted drawing sits at the top: 60 x 40 pixels fill rows 0 to 39, so row 10 is red and row
  // 50 is clear. Centred, it would fill rows 20 to 59 and both checks would turn round.
  EXPECT_EQ(assets().picture("floor2/static/tap/2.png")->alphaAt(10, 50), 0);  // fitted, not stretched
  assets().picture("floor2/static/tap/3.png");
  EXPECT_TRUE(assets().isPlaceholder("floor2/static/tap/3.png"));  // no drawing of that frame

  // Numbered drawings count as frames where the manifest has no count.
  for (int i = 1; i <= 2; ++i) tree.write("res/floor1/static/fan/" + std::to_string(i) + ".svg", kHalfRed);
  // This folder has neither a manifest count nor PNGs, so 1.svg and 2.svg alone make the 2.
  EXPECT_EQ(assets().frameCount("floor1/static/fan/"), 2);
  EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());
}

// Both files lie in the same folder, so only the kind of file decides. The 7 x 5 size shows that
// the PNG is not fitted to the manifest's 120 x 80 as a drawing would be.
TEST_F(AssetsTest, PngOfTheSameNameWinsOverTheDrawing) {
  tree.write("res/floor1/static/bed.svg", kHalfRed);
  Image green(7, 5);
  green.fill({0, 255, 0, 255});
  ASSERT_TRUE(green.savePNG(tree.newFile("res/floor1/static/bed.png")));
  ImagePtr img = assets().picture("floor1/static/bed.png");
  EXPECT_EQ(img->size(), Size(7, 5));
  EXPECT_EQ(img->pixel(1, 1), (eng::Color4B{0, 255, 0, 255}));
}

// Covers text that is no SVG and a well-formed SVG with nothing to draw. The second request in
// each round comes from the cache and must not log again.
TEST_F(AssetsTest, DrawingThatDoesNotParseIsLoggedOnceAndGivesThePlaceholder) {
  const char* broken[] = {"not a drawing at all", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"};
  for (const char* text : broken) {
    SCOPED_TRACE(text);
    log.clear();
    // Without this the second round would get the placeholder cached in the first and never read
    // the new text. Unlike the "no size" line, this complaint must appear again once the cache is
    // cleared.
    assets().clearCache();
    tree.write("res/floor1/static/bed.svg", text);
    ImagePtr img = assets().picture("floor1/static/bed.png");
    assets().picture("floor1/static/bed.png");
    EXPECT_EQ(img->size(), Size(120, 80));
    EXPECT_TRUE(assets().isPlaceholder("floor1/static/bed.png"));
    expectShapeAlpha(*img);
    EXPECT_EQ(linesMentioning("floor1/static/bed.svg"), 1);
    // Shows what the fallback is built from: the whole path as key, the file name without folder
    // and extension as label, and the manifest's size. Nothing of the failed drawing may show in
    // it.
    EXPECT_TRUE(samePixels(*img, *eng::makePlaceholder({.key = "floor1/static/bed.png",
                                                         .label = "bed",
                                                         .size = {120, 80}})));
  }
}

// At scale 2 the drawing is rendered at 240 x 160 pixels, and dividing by the picture's own scale
// gives back 120 x 80 points. pictureSize() stays in points whatever the scale.
TEST_F(AssetsTest, DrawingAtContentScaleTwoHasTwiceThePixelsAndTheSameSizeInPoints) {
  tree.write("res/floor1/static/bed.svg", kHalfRed);
  assets().setContentScale(2);
  ImagePtr img = assets().picture("floor1/static/bed.png");
  EXPECT_EQ(img->size(), Size(240, 160));
  EXPECT_EQ(img->scale(), 2.0f);
  EXPECT_EQ(img->pointSize(), Size(120, 80));
  EXPECT_EQ(assets().pictureSize("floor1/static/bed.png"), Size(120, 80));
  // A sprite keeps the picture's size in points, and touch tests read the same points.
  auto sprite = eng::Sprite::create("floor1/static/bed.png");
  EXPECT_EQ(sprite->contentSize(), Size(120, 80));
  sprite->setAnchorPoint({0, 0});  // world points are its own points
  EXPECT_FALSE(sprite->isTransparentAt({30, 40}));
  // Red ends at 60 points, which is pixel column 120. Half a point to either side, 59.5 and 60.5,
  // falls on columns 119 and 121, so a touch test that forgot the scale would fail here.
  EXPECT_FALSE(sprite->isTransparentAt({59.5f, 79.5f}));
  EXPECT_TRUE(sprite->isTransparentAt({60.5f, 40}));
  EXPECT_TRUE(sprite->isTransparentAt({90, 40}));
  // Placeholders stay at one pixel a point.
  EXPECT_EQ(assets().picture("floor1/static/real.png")->size(), Size(120, 80));
  EXPECT_EQ(assets().picture("floor1/static/real.png")->scale(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Pictures made ahead on the workers.

TEST_F(AssetsTest, PrefetchedPicturesAreMadeOnceOnTheWorkersWithTheSamePixels) {
  tree.write("res/floor1/static/bed.svg", kHalfRed);
  const std::vector<std::string> names = {"floor1/static/bed.png", "floor2/static/tap/3.png", "floor1/dynamic/cup.png",
                                          "floor1/static/unknown.png"};
  // The reference pictures are made on the main thread first. The reset that follows empties the
  // cache and the counts, so the later numbers belong to the workers' run alone.
  std::vector<ImagePtr> inPlace;
  for (auto& n : names) inPlace.push_back(assets().picture(n));
  EXPECT_EQ(assets().pictureCounts().madeOnMainThread, 4);
  assets().reset();
  assets().loadManifest();
  log.clear();

  assets().prefetch(names);
  assets().prefetch(names);  // under way already: not queued twice
  // Asked for at once: taken from its job (waiting for it if need be), never made again.
  ImagePtr first = assets().picture(names[0]);
  assets().finishPrefetch();
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ImagePtr img = assets().picture(names[i]);
    EXPECT_TRUE(samePixels(*img, *inPlace[i]));
    EXPECT_EQ(assets().picture(names[i]), img);  // cached
  }
  EXPECT_EQ(assets().picture(names[0]), first);
  auto counts = assets().pictureCounts();
  EXPECT_EQ(counts.madeOnMainThread, 0);
  EXPECT_EQ(counts.madeOnWorkers, 4);
  // At most one, not exactly one: only the first name is asked for before finishPrefetch(), and
  // whether its job is done by then depends on timing.
  EXPECT_LE(counts.mainThreadWaits, 1);
  EXPECT_FALSE(assets().isPlaceholder(names[0]));
  EXPECT_TRUE(assets().isPlaceholder(names[1]));
  EXPECT_EQ(linesMentioning("no size for \"floor1/static/unknown.png\""), 1);  // logged when it is used

  // Dropped with the cache: asked for afterwards, made where it is asked.
  assets().prefetch({"floor1/static/real.png"});
  assets().clearCache();
  assets().picture("floor1/static/real.png");
  // clearCache() also drops the queued or finished job, so the request has to make the picture on
  // the main thread, and only this one is counted there.
  EXPECT_EQ(assets().pictureCounts().madeOnMainThread, 1);
  assets().stopWorkers();  // the threads go, the count stays
  // Not an equality, because the dropped job may or may not have run on a worker before
  // clearCache() reached it.
  EXPECT_GE(assets().pictureCounts().madeOnWorkers, counts.madeOnWorkers);
}

TEST_F(AssetsTest, AGroupsPicturesAreItsPreloadListThenWhatItAskedFor) {
  // Replaces the included manifest, so lamp.png no longer has a size of its own; only the names
  // matter here. The list for "floor2" has the wrong type and is skipped with a line, leaving that
  // group with just what it asks for.
  tree.write("res/more/extra.json", R"({"preload": {"floor1": ["floor1/static/bed.png"], "floor2": "bad"}})");
  assets().reset();
  assets().loadManifest();
  EXPECT_EQ(linesMentioning("preload \"floor2\" skipped"), 1);
  assets().picture("floor1/dynamic/cup.png");  // no group yet: not remembered
  assets().setPictureGroup("floor1");
  assets().picture("floor1/static/real.png");
  assets().picture("floor1/static/real.png");
  assets().setPictureGroup("floor2");
  assets().picture("floor2/dynamic/lamp.png");
  // The preload list comes first, then the requests in order without repeats: real.png was asked
  // for twice and appears once. cup.png is absent because no group was set when it was requested.
  EXPECT_EQ(assets().groupPictures("floor1"), (std::vector<std::string>{"floor1/static/bed.png", "floor1/static/real.png"}));
  EXPECT_EQ(assets().groupPictures("floor2"), (std::vector<std::string>{"floor2/dynamic/lamp.png"}));
  // Holds requests only, so bed.png, which was merely listed for preloading, does not appear.
  EXPECT_EQ(assets().askedByGroup(), (nlohmann::json{{"floor1", {"floor1/static/real.png"}}, {"floor2", {"floor2/dynamic/lamp.png"}}}));
}

// ---------------------------------------------------------------------------------------------
// Files read on the workers, and pictures kept on disk between runs.

TEST_F(AssetsTest, WorkersFindAndReadTheFilesTheFileLayerWould) {
  tree.write("res/floor1/static/bed.svg", kHalfRed);
  // The search order picks the file before it is known to be readable: the bad drawing in src/ is
  // taken and the good one in res/ is not tried, so the result is a placeholder.
  tree.write("src/floor1/static/bed.svg", "not a drawing: src/ comes first");  // logged, placeholder
  Image green(7, 5);
  green.fill({0, 255, 0, 255});
  ASSERT_TRUE(green.savePNG(tree.newFile("res/floor1/static/real.png")));
  // Lies outside both search paths and is asked for by its full path, which the workers must
  // accept too.
  ASSERT_TRUE(green.savePNG(tree.newFile("photos/photo.png")));
  tree.write("res/floor1/dynamic/cup.svg", kHalfRed);
  std::filesystem::create_directories(tree.root() / "src/floor1/dynamic/cup.png");  // a folder is no file
  const std::vector<std::string> names = {"floor1/static/bed.png", "floor1/static/real.png", tree.path("photos/photo.png"),
                                          "floor1/dynamic/cup.png", "floor1/static/missing.png"};
  // Runs the same requests from an empty cache and an empty log, either directly or after a
  // prefetch, so that the two runs differ only in which thread reads the files.
  auto make = [&](bool ahead) {
    assets().reset();
    assets().loadManifest();
    log.clear();
    if (ahead) {
      assets().prefetch(names);
      assets().finishPrefetch();
    }
    std::vector<ImagePtr> out;
    for (auto& n : names) out.push_back(assets().picture(n));
    return out;
  };
  files().setNotFoundNotices(true);
  const auto inPlace = make(false);
  // Copied now, because the next run clears the log.
  const auto inPlaceLog = log;
  const auto ahead = make(true);
  EXPECT_EQ(assets().pictureCounts().madeOnMainThread, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(samePixels(*inPlace[i], *ahead[i]));
  }
  EXPECT_TRUE(assets().isPlaceholder(names[0]));
  EXPECT_EQ(ahead[2]->pixel(1, 1), (eng::Color4B{0, 255, 0, 255}));
  // The same lines, notices included, whichever thread read the files (the folder's reason is
  // worded by whoever read it).
  auto lines = [](const std::vector<std::string>& all) {
    // A multiset ignores the order, which may vary with the thread that does the work, but still
    // counts repeats, so a line logged twice in one run and once in the other fails the
    // comparison.
    std::multiset<std::string> out;
    for (auto& l : all) out.insert(l.find("src/floor1/dynamic/cup.png") != std::string::npos ? "cup.png unread" : l);
    return out;
  };
  EXPECT_EQ(lines(log), lines(inPlaceLog));
  EXPECT_EQ(linesMentioning("not found: floor1/static/missing.png"), 1);
  files().setNotFoundNotices(false);
}

// Follows the cache through a cold run, a warm run, damaged entries, another scale and a changed
// drawing. Each run must give the right pixels; the hit counts show where they came from.
TEST_F(AssetsTest, PicturesKeptOnDiskComeBackWithTheSamePixels) {
  tree.write("res/floor1/static/bed.svg", kHalfRed);
  tree.write("res/floor1/dynamic/cup.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="#00f"/></svg>)");
  tree.write("res/floor1/static/own.svg", kHalfRed);  // no size in the manifest: its own
  Image green(7, 5);
  green.fill({0, 255, 0, 255});
  ASSERT_TRUE(green.savePNG(tree.newFile("res/floor1/static/real.png")));
  const std::vector<std::string> names = {"floor1/static/bed.png", "floor1/dynamic/cup.png", "floor1/static/own.png",
                                          "floor1/static/real.png", "floor2/static/tap/3.png"};
  const std::string folder = tree.path("data/cache/pictures");
  // A run of the program: some pictures made ahead, the others where they are asked for.
  auto run = [&](float scale) {
    assets().reset();
    assets().loadManifest();
    assets().setContentScale(scale);
    assets().setDiskCache(folder);
    log.clear();
    assets().prefetch({names[0], names[1]});
    std::vector<ImagePtr> out;
    for (auto& n : names) out.push_back(assets().picture(n));
    const auto counts = assets().diskCache()->counts();
    assets().stopWorkers();  // writes what is still queued
    return std::pair{out, counts};
  };
  auto entries = [&] {
    std::vector<std::filesystem::path> out;
    for (auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
    return out;
  };
  auto [fresh, cold] = run(1);
  EXPECT_EQ(cold.hits, 0);
  EXPECT_EQ(entries().size(), 4u);  // the placeholder is not kept
  auto [kept, warm] = run(1);
  // Five names but four hits and no misses: the placeholder for tap/3.png is not looked up as a
  // miss either.
  EXPECT_EQ(warm.hits, 4);
  EXPECT_EQ(warm.misses, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(samePixels(*fresh[i], *kept[i]));
    EXPECT_EQ(fresh[i]->scale(), kept[i]->scale());
    EXPECT_EQ(assets().isPlaceholder(names[i]), i == 4);
  }
  EXPECT_TRUE(log.empty()) << (log.empty() ? "" : log.front());

  // Damaged entries: the fresh pictures all the same, one line, and kept again.
  for (auto& e : entries()) std::filesystem::resize_file(e, std::filesystem::file_size(e) - 3);
  auto [remade, damaged] = run(1);
  EXPECT_EQ(damaged.hits, 0);
  EXPECT_EQ(damaged.bad, 4);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(samePixels(*fresh[i], *remade[i])) << names[i];
  // Four bad entries give one line in all. It is checked before the next run(), which clears the
  // log.
  EXPECT_EQ(linesMentioning("picture cache"), 1);
  EXPECT_EQ(run(1).second.hits, 4);

  // What decides the pixels decides the entry: another scale, or a changed drawing, is made anew.
  auto [doubled, scaled] = run(2);
  EXPECT_EQ(scaled.hits, 1);  // only the PNG, which a scale does not change
  EXPECT_EQ(doubled[0]->size(), Size(240, 160));
  tree.write("res/floor1/static/bed.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><rect width="120" height="80" fill="#0f0"/></svg>)");
  auto [changed, after] = run(1);
  // The scale 1 entries survived the run at scale 2, so cup, own and real are hits. Only bed,
  // whose drawing changed, is made again, and (90, 40), clear before, is now green.
  EXPECT_EQ(after.hits, 3);
  EXPECT_EQ(changed[0]->pixel(90, 40), (eng::Color4B{0, 255, 0, 255}));
}

// prefetchGroup remembers what it queued of a group; anything that drops pictures, or a longer
// list, must make it queue again, or the next build makes them on the main thread.
TEST_F(AssetsTest, AGroupIsQueuedAgainAfterItsPicturesWentOrItsListChanged) {
  // The second name has a double slash, yet it must count as the same picture as the plain
  // spelling asked for below.
  tree.write("res/more/extra.json", R"({"preload": {"floor1": ["floor1/static/bed.png", "floor1//static/real.png"]}})");
  assets().reset();
  assets().loadManifest();
  auto madeHere = [] { return assets().pictureCounts().madeOnMainThread; };
  // Waits for the jobs to finish, so any picture that ask() then finds missing was not queued and
  // shows up as made on the main thread.
  auto settle = [] {
    assets().prefetchGroup("floor1");
    assets().finishPrefetch();
  };
  auto ask = [](std::initializer_list<const char*> names) {
    for (const char* n : names) assets().picture(n);
  };
  // Deduced as an initializer_list, whose backing array lives as long as this variable, so it can
  // be passed to ask() repeatedly.
  const auto all = {"floor1/static/bed.png", "floor1/static/real.png", "floor1/dynamic/cup.png"};
  assets().setPictureGroup("floor1");
  settle();
  ask(all);  // cup is not in the list: made here, and added to the group's
  // The count runs on through the whole test. It must stay at 1 from here, since cup.png now
  // belongs to the group and is queued with it each time.
  EXPECT_EQ(madeHere(), 1);
  settle();  // nothing new

  assets().clearCache();
  settle();
  ask(all);
  EXPECT_EQ(madeHere(), 1) << "after clearCache";

  assets().unloadPicture("floor1/dynamic/cup.png");
  settle();
  ask(all);
  EXPECT_EQ(madeHere(), 1) << "after unloadPicture";

  assets().clearCache();
  assets().prefetchGroup("floor1");
  // Stops without waiting, so the group was marked as queued while its jobs may never have run.
  // The next settle() must queue them again.
  assets().stopWorkers();  // the queued jobs go
  settle();
  ask(all);
  EXPECT_EQ(madeHere(), 1) << "after stopWorkers";

  // A new manifest whose list is as long as the old one.
  tree.write("res/more/extra.json", R"({"preload": {"floor1": ["floor1/static/other.png", "floor1/static/bed.png"]}})");
  // Two names before and two now, so comparing lengths alone would miss the change. The manifest
  // is loaded without a reset, which also keeps the count going.
  assets().loadManifest();
  settle();
  ask({"floor1/static/other.png"});
  EXPECT_EQ(madeHere(), 1) << "after loadManifest";
  EXPECT_EQ(assets().pictureCounts().mainThreadWaits, 0);
}
