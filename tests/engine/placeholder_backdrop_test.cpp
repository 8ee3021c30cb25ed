// Placeholders for backdrop pieces: square corners, a fixed colour and window holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/filesystem.h"
#include "engine/services.h"
#include "engine/temp_tree.h"

using eng::assets;
using eng::files;

namespace {

// A hole is x, y, width and height from the top left corner. The last two entries are ill-formed
// on purpose: 300 does not fit a colour byte, and one hole has three numbers instead of four.
constexpr const char* kManifest = R"({
  "pictures": {
    "wall.png": { "size": [100, 80], "shape": "box", "color": [200, 100, 50], "holes": [[20, 10, 40, 30]] },
    "cut.png": { "size": [100, 80], "shape": "box", "holes": [[50, 40, 500, 500]] },
    "rounded.png": { "size": [100, 80], "holes": [[20, 10, 40, 30]] },
    "badcolor.png": { "size": [60, 40], "shape": "box", "color": [300, 0, 0] },
    "badholes.png": { "size": [60, 40], "shape": "box", "holes": [[1, 2, 3]] }
  }
})";

class PlaceholderBackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    tree.write("res/manifest.json", kManifest);
    files().setRoot(tree.root().string());
    files().addSearchPath("res/");
    // The sink is set before loadManifest because complaints about bad entries are logged while
    // the manifest loads, not when a picture is asked for.
    files().setLogSink([this](std::string_view l) { log.emplace_back(l); });
    // The manifest is the one file in the tree, so the pictures are missing by design and notices
    // about them would only clutter the log.
    files().setNotFoundNotices(false);
    assets().reset();
    assets().loadManifest();
  }
  void TearDown() override {
    assets().reset();
    files().reset();
  }
  // Counts lines, not occurrences: a line naming s twice adds one.
  int linesMentioning(const std::string& s) const {
    int n = 0;
    for (auto& l : log) n += l.find(s) != std::string::npos;
    return n;
  }
  testutil::TempTree tree;
  std::vector<std::string> log;
};

TEST_F(PlaceholderBackdropTest, BoxWithAHoleIsOpaqueToItsCornersAndClearInTheOpening) {
  auto img = assets().picture("wall.png");
  ASSERT_EQ(img->size(), eng::Size(100, 80));
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {0, 79}, {99, 79}}) EXPECT_EQ(img->alphaAt(x, y), 255);
  // The opening: x 20..59, y 10..39 from the top.
  for (auto [x, y] : {std::pair{20, 10}, {59, 10}, {40, 25}, {20, 39}, {59, 39}}) EXPECT_EQ(img->alphaAt(x, y), 0);
  // One pixel beyond each side of the opening: left, right, above and below.
  for (auto [x, y] : {std::pair{19, 25}, {60, 25}, {40, 9}, {40, 40}}) EXPECT_EQ(img->alphaAt(x, y), 255);
  // The border runs round the opening: darker next to it than further off.
  eng::Color4B edge = img->pixel(18, 15), inside = img->pixel(10, 15);
  // Both pixels lie in row 15, so the shading from top to bottom cannot cause the difference. The
  // first is 2 pixels from the opening, the second 10.
  EXPECT_LT(edge.r, inside.r);
  // The given colour, shaded from light at the top to the colour itself at the bottom.
  eng::Color4B low = img->pixel(50, 75);
  // Row 75 of 80 is near the bottom but not at it, hence the tolerance for what is left of the
  // shading.
  EXPECT_NEAR(low.r, 200, 6);
  EXPECT_NEAR(low.g, 100, 6);
  EXPECT_NEAR(low.b, 50, 6);
}

TEST_F(PlaceholderBackdropTest, HolePastAnEdgeCutsThePicture) {
  // The hole starts at 50, 40 and runs far past the picture of 100 by 80, so the lower right
  // quarter is cut away.
  auto img = assets().picture("cut.png");
  EXPECT_EQ(img->alphaAt(75, 60), 0);
  EXPECT_EQ(img->alphaAt(99, 79), 0);
  EXPECT_EQ(img->alphaAt(25, 60), 255);
  EXPECT_EQ(img->alphaAt(75, 20), 255);
}

TEST_F(PlaceholderBackdropTest, HolesWorkInRoundedPicturesToo) {
  auto img = assets().picture("rounded.png");
  EXPECT_EQ(img->alphaAt(0, 0), 0);  // rounded corner kept
  EXPECT_EQ(img->alphaAt(40, 25), 0);
  EXPECT_EQ(img->alphaAt(80, 60), 255);
}

TEST_F(PlaceholderBackdropTest, IllFormedOptionsAreLoggedAndTheSizeKept) {
  EXPECT_EQ(linesMentioning("badcolor.png"), 1);
  EXPECT_EQ(linesMentioning("badholes.png"), 1);
  EXPECT_EQ(assets().picture("badcolor.png")->size(), eng::Size(60, 40));
  auto holesIgnored = assets().picture("badholes.png");
  EXPECT_EQ(holesIgnored->size(), eng::Size(60, 40));
  // This pixel lies close to the corner that the first two numbers of the bad hole name; it is
  // opaque because the hole was dropped whole.
  EXPECT_EQ(holesIgnored->alphaAt(2, 3), 255);
}

}  // namespace
