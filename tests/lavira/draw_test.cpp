// The drawing board: strokes and stamps on the surface (its pixels, in both renderers), the
// popup opened from the easel with real fingers (pens dragged out, tapped, refused; pictures
// dropped), the stored drawing across a restart, and bad stored drawings.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/lavira/node/S_drawBorad.h"
#include "app/lavira/node/S_drawPaper.h"
#include "app/lavira/node/draw/Draw.h"
#include "app/lavira/node/draw/DrawEarser.h"
#include "app/lavira/node/draw/DrawMove.h"
#include "app/lavira/node/draw/DrawPopup.h"
#include "engine/assets.h"
#include "engine/renderer.h"
#include "engine/sdl_renderer.h"
#include "engine/soft_renderer.h"
#include "house_files.h"
#include "puzzles_fixture.h"
#include "zk/datadir.h"

namespace {

using eng::Vec2;
using lavira::Draw;
using lavira::DrawPen;
using lavira::DrawPopup;

// Strokes in this colour are looked for by texel; DrawPopupTest also expects it from pen 1.
constexpr eng::Color3B kRed{220, 40, 40};
// The division truncates: 250 * 55 / 255 is 53.9 and becomes 53, giving (53, 60, 11). A renderer
// that rounds may be one off, so comparisons with this value need a small tolerance.
const eng::Color3B kUnder{250 * 55 / 255, 250 * 62 / 255, 245 * 12 / 255};  // blank board, tinted

// Alpha has to be exactly 255, so a cleared or half-transparent texel fails whatever its colour.
// The tolerance applies to each channel separately, not to their sum.
bool near(eng::Color4B c, eng::Color3B want, int tol = 3) {
  return c.a == 255 && std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}
std::string str(eng::Color4B c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) + ")";
}

// The world, as the screen shows it, rendered by the CPU and by SDL's own renderer.
eng::ImagePtr softFrame(eng::Node& root) {
  // The size must match the view below and the flip in at(), which counts rows from 767.
  auto img = eng::Image::create(1024, 768);
  eng::SoftRenderer r(img);
  r.setView({0, 0, 1024, 768});
  r.beginFrame(eng::Color4B{0, 0, 0, 255});
  r.drawScene(root);
  r.endFrame();
  return img;
}
eng::ImagePtr sdlFrame(eng::Node& root) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  eng::ImagePtr out;
  {
    // The inner block ends the renderer's life before the surface it draws into is freed; the
    // pixels have to be read inside it too.
    eng::SdlRenderer r(SDL_CreateSoftwareRenderer(surface), true);
    r.setView({0, 0, 1024, 768});
    r.beginFrame(eng::Color4B{0, 0, 0, 255});
    r.drawScene(root);
    r.endFrame();
    out = r.readPixels();
  }
  SDL_FreeSurface(surface);
  return out;
}
// The colour of world point p in a 1024 x 768 frame (y up).
eng::Color4B at(const eng::ImagePtr& img, Vec2 p) { return img->pixel(int(p.x), 767 - int(p.y)); }

// A board alone in a scene, centred at (500, 400).
class DrawBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    houseshell::freshServicesWithHouseFiles();
    // The manifest is loaded only while the board's picture is still unknown, so tests sharing one
    // process do not load it again.
    if (!eng::assets().pictureSize(Draw::kBoard)) eng::assets().loadManifest("manifest.json");
    // The process id keeps test programs running side by side out of each other's stored drawings.
    dir_ = std::filesystem::temp_directory_path() / ("lavira-draw-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    zk::setDataDir(dir_.string());
    // Messages are collected rather than failing the test at once; tests that care check the list
    // themselves.
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
    root = eng::Node::create();
    eng::engine().runScene(root);
    board = Draw::create({});
    board->setPosition(500, 400);
    root->addChild(board);
    // A 2 x 2 stamp: each stamp colours exactly the four texels round its point.
    dot = (dir_ / "dot.png").string();
    auto img = eng::Image::create(2, 2);
    // White takes on the ink's colour unchanged when tinted, so a stamped texel can be compared
    // directly with the colour passed to draw().
    img->fill({255, 255, 255, 255});
    ASSERT_TRUE(img->savePNG(dot));
  }
  // The scene goes first and its pending removals are flushed, so nodes are gone before the
  // services are reset. The content scale returns to 1 for the next test, and the error_code form
  // of remove_all keeps a failed clean-up from throwing.
  void TearDown() override {
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    zk::resetServices();
    useContentScale(1);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Pictures made from here on are for a screen of `k` pixels a point.
  static void useContentScale(float k) {
    // Pictures already cached belong to the old density, so a change of scale has to drop them.
    // With no change the cache is kept.
    if (eng::assets().contentScale() == k) return;
    eng::assets().setContentScale(k);
    eng::assets().clearCache();
  }
  // World point of texel-space point t.
  Vec2 world(Vec2 t) const { return board->convertToWorldSpace(t); }
  // Straight colour of texel (x, y), y up from the lower left.
  eng::Color4B texel(int x, int y) const {
    const auto& img = board->_render->image();
    return img->pixel(x, img->height() - 1 - y);
  }
  // Counts over the whole surface, so stray ink far from the expected points shows up as well as
  // missing ink. Each match adds 1 through the bool.
  int redTexels() const {
    const auto& img = board->_render->image();
    int n = 0;
    for (int y = 0; y < img->height(); ++y)
      for (int x = 0; x < img->width(); ++x) n += near(img->pixel(x, y), kRed, 2);
    return n;
  }

  std::filesystem::path dir_;
  std::string dot;
  eng::Node::Ptr root;
  Draw::Ptr board;
  std::vector<std::string> errors;
};

// The expected count is the length divided by 11, rounded down, plus one for the start. A length
// of 23 gives 2 + 1 = 3 stamps at 0, 11 and 22, and the last unit stays bare. A stroke of length 0
// still leaves one stamp.
TEST_F(DrawBoardTest, StrokesStampEvery11UnitsFromTheirStart) {
  struct Case {
    const char* name;
    Vec2 from, to;
    int count;
    std::vector<Vec2> stamps;  // texel points checked
  };
  const std::vector<Case> cases = {
      {"length 0", {100, 100}, {100, 100}, 1, {{100, 100}}},
      {"length 10", {100, 100}, {110, 100}, 1, {{100, 100}}},
      {"length 11", {100, 100}, {111, 100}, 2, {{100, 100}, {111, 100}}},
      {"length 22", {100, 100}, {122, 100}, 3, {{100, 100}, {111, 100}, {122, 100}}},
      {"length 23", {100, 100}, {123, 100}, 3, {{100, 100}, {111, 100}, {122, 100}}},
      // 110 long: 0, 11, ..., 110, the end point included.
      {"diagonal 110", {100, 100}, {166, 188}, 11, {{100, 100}, {166, 188}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one board, so old ink must go or redTexels() would count the previous case
    // too.
    board->_render->clear();
    const int made = board->draw(world(c.from), world(c.to), kRed, dot);
    EXPECT_EQ(made, c.count);
    // A total of four texels a stamp holds only if no two stamps share a texel. It also covers the
    // diagonal's inner stamps, which step by (6.6, 8.8) and are not checked one by one.
    EXPECT_EQ(redTexels(), 4 * made) << "stamps overlap or land off their points";
    // A 2 x 2 stamp centred on the grid point (100, 100) covers texels 99 and 100 each way, hence
    // offsets -1 and 0.
    for (Vec2 s : c.stamps)
      for (int dx : {-1, 0})
        for (int dy : {-1, 0}) EXPECT_TRUE(near(texel(int(s.x) + dx, int(s.y) + dy), kRed, 2)) << s.x << "," << s.y;
  }
}

TEST_F(DrawBoardTest, TexturePointsStartAtTheLowerLeftCornerInBothRenderers) {
  const Vec2 corner = world({0, 0});
  EXPECT_EQ(board->texturePoint(corner), Vec2(0, 0));
  EXPECT_EQ(board->texturePoint(board->convertToWorldSpace({560, 400})), Vec2(560, 400));
  board->draw(corner, corner, kRed, dot);
  EXPECT_TRUE(near(texel(0, 0), kRed, 2)) << str(texel(0, 0));
  // The stamp centred on the corner covers texels -1 and 0 each way, and only (0, 0) exists. Ink
  // that wrapped round to another edge would raise this count.
  EXPECT_EQ(redTexels(), 1) << "three of the four texels lie off the surface";
  // On the screen the stamp shows at the board's lower-left corner in both renderers.
  for (auto frame : {softFrame(*root), sdlFrame(*root)}) {
    ASSERT_NE(frame, nullptr);
    // Half a point in is the middle of the corner pixel. The check 2.5 points in lies outside the
    // one visible texel, so it catches a stamp shown too large or shifted.
    EXPECT_TRUE(near(at(frame, corner + Vec2{0.5f, 0.5f}), kRed, 2)) << str(at(frame, corner + Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(near(at(frame, corner + Vec2{2.5f, 2.5f}), kRed, 40));
  }
}

TEST_F(DrawBoardTest, TheEraserShowsTheTintedUnderLayerAndPicturesKeepTheirColours) {
  // A red stroke along y 200, then the eraser up across it and across the unpainted board.
  const Vec2 a = world({100, 200}), b = world({300, 200});
  // No stamp picture is named here, so the default is used; the expected colour still comes from
  // the ink passed in.
  board->draw(a, b, kRed);
  EXPECT_TRUE(near(texel(200, 200), kRed, 2));
  const Vec2 e0 = world({200, 100}), e1 = world({200, 300});
  // An empty colour means erase: the stamps take alpha away instead of adding ink. The path is 200
  // long, and 200 / 11 is 18.2, so 18 + 1 = 19 stamps are made.
  const int erases = board->draw(e0, e1, std::nullopt, Draw::kStroke, lavira::DrawEarser::kScale);
  EXPECT_EQ(erases, 19);
  EXPECT_EQ(texel(200, 200).a, 0) << "the surface is cleared where the eraser went";
  // A picture stamped in its own colours.
  const std::string picture = lavira::DrawMove::picture(2, 1);
  const Vec2 p = world({450, 300});
  EXPECT_TRUE(board->creatImg(picture, p));
  const eng::ImagePtr own = eng::assets().picture(picture);
  // The sample is taken 10 pixels left of the centre and 20 rows below it, as rows grow downwards.
  // The world point compared with it further down is therefore p + (-10, -20), plus half a pixel
  // to hit the pixel's middle.
  const eng::Color4B ownCentre = own->pixel(own->width() / 2 - 10, own->height() / 2 + 20);

  for (auto frame : {softFrame(*root), sdlFrame(*root)}) {
    ASSERT_NE(frame, nullptr);
    // The eraser ran along x 200 from y 100 to 300, so both points lie on its path; the red stroke
    // covered only the one at y 200.
    for (Vec2 cleared : {world({200, 200}), world({200, 120})}) {  // over the red, over the bare board
      const eng::Color4B c = at(frame, cleared);
      EXPECT_TRUE(near(c, kUnder, 2)) << str(c) << ": the tinted under-layer, not red, not transparent";
    }
    // The red line starts at x 100, so x 120 is on it but well clear of the eraser at x 200.
    EXPECT_TRUE(near(at(frame, world({120, 200})), kRed, 2)) << "untouched red stays";
    const eng::Color4B c = at(frame, p + Vec2{-10 + 0.5f, -20 + 0.5f});
    EXPECT_TRUE(near(c, {ownCentre.r, ownCentre.g, ownCentre.b}, 3)) << str(c) << " vs " << str(ownCentre);
  }
  // An erasing pass counts as a stroke as well: the red line and the eraser make 2 strokes, of
  // which 1 is an erase. Pictures are counted apart from both.
  EXPECT_EQ(board->strokes(), 2);
  EXPECT_EQ(board->erases(), 1);
  EXPECT_EQ(board->pictures(), 1);
  EXPECT_GT(board->cleared(), 0.0);
  EXPECT_GT(board->ink(), board->cleared());
}

// On a screen of two pixels a point the ink is kept at twice the pixels each way, while the
// board, its points and where strokes land stay as they are; a drawing kept from it opens the
// same at either density.
TEST_F(DrawBoardTest, AtContentScaleTwoTheInkHasTwiceThePixelsInTheSamePoints) {
  const std::vector<Vec2> stamps = {{100, 100}, {111, 100}, {122, 100}};
  // This reference keeps the first board alive after it leaves the scene, so its image and ink
  // share can be compared with the denser board.
  const Draw::Ptr plain = board;
  ASSERT_EQ(plain->draw(world(stamps.front()), world(stamps.back()), kRed, dot), 3);
  plain->removeFromParent();

  // The scale has to change before the new board is made, because the ink surface gets its pixel
  // size on creation.
  useContentScale(2);
  board = Draw::create({});
  board->setPosition(500, 400);
  root->addChild(board);
  EXPECT_EQ(board->contentSize(), plain->contentSize());
  EXPECT_EQ(board->_render->contentSize(), plain->_render->contentSize());
  const eng::ImagePtr ink = board->_render->image();
  EXPECT_EQ(ink->width(), 2 * plain->_render->image()->width());
  EXPECT_EQ(ink->height(), 2 * plain->_render->image()->height());
  EXPECT_EQ(board->ink(), 0.0) << "blank at its own density";
  EXPECT_EQ(board->texturePoint(board->convertToWorldSpace({560, 400})), Vec2(560, 400));

  EXPECT_EQ(board->draw(world(stamps.front()), world(stamps.back()), kRed, dot), 3);
  // Two points at two pixels each make 4 x 4 = 16 pixels a stamp, so three stamps give 48.
  EXPECT_EQ(redTexels(), 4 * 4 * 3) << "a 2 x 2 point stamp covers 4 x 4 pixels";
  for (Vec2 s : stamps)
    for (int dx = -2; dx < 2; ++dx)
      for (int dy = -2; dy < 2; ++dy) EXPECT_TRUE(near(texel(2 * int(s.x) + dx, 2 * int(s.y) + dy), kRed, 2)) << s.x;
  // Four times the inked pixels on a surface with four times the pixels is the same fraction, so
  // ink() does not depend on the density.
  EXPECT_DOUBLE_EQ(board->ink(), plain->ink()) << "the same share of the board";
  for (auto frame : {softFrame(*root), sdlFrame(*root)}) {
    ASSERT_NE(frame, nullptr);
    for (Vec2 s : stamps)
      for (Vec2 d : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, 0.5f}})
        EXPECT_TRUE(near(at(frame, world(s) + d), kRed, 2)) << s.x << ": " << str(at(frame, world(s) + d));
    // The first stamp reaches one point from its centre and the next is centred 11 points on, so
    // 2.5 points to the right must be bare.
    EXPECT_FALSE(near(at(frame, world(stamps[0]) + Vec2{2.5f, 0}), kRed, 40));
  }

  const std::filesystem::path kept = Draw::drawingPath(1);
  std::filesystem::create_directories(kept.parent_path());
  ASSERT_TRUE(board->_render->savePNG(kept.string()));
  // The file holds the dense image. It is opened first at its own density, then at half of it,
  // where it has to be scaled down to fit the surface.
  for (int k : {2, 1}) {
    SCOPED_TRACE(k);
    useContentScale(float(k));
    auto again = Draw::create({.inComingIndex = 1});
    EXPECT_EQ(again->startedFrom(), 1);
    EXPECT_EQ(again->_render->contentSize(), plain->_render->contentSize());
    EXPECT_EQ(again->_render->image()->width(), k * plain->_render->image()->width());
    EXPECT_NEAR(again->ink(), plain->ink(), 1e-6) << "the strokes where they were, nothing else";
    const auto& img = again->_render->image();
    for (Vec2 s : stamps) {
      // Here the pixel position is the point times k: stamp 111 is read at pixel 222 for k = 2 and
      // at 111 for k = 1. Either one falls inside the stamp.
      const eng::Color4B c = img->pixel(k * int(s.x), img->height() - 1 - k * int(s.y));
      EXPECT_TRUE(near(c, kRed, 2)) << s.x << ": " << str(c);
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DrawBoardTest, ADeadSurfaceDrawsNothing) {
  // Taking the surface out of the tree is what makes it dead. The board must then report 0 stamps
  // and a refused picture, and leave its counters alone rather than count work that left no ink.
  board->_render->removeFromParent();
  EXPECT_EQ(board->draw(world({10, 10}), world({100, 10}), kRed), 0);
  EXPECT_FALSE(board->creatImg(lavira::DrawMove::picture(2, 1), world({10, 10})));
  EXPECT_EQ(board->strokes(), 0);
  EXPECT_EQ(board->pictures(), 0);
}

// --- the popup in the house ---------------------------------------------------------------------

class DrawPopupTest : public puzzles::PuzzlesHouseTest {
 protected:
  // Two easels count as a failure just like none: both give null, which the callers check.
  lavira::S_drawBorad* easel() {
    auto found = all<lavira::S_drawBorad>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  lavira::S_drawPaper* paper() {
    auto found = all<lavira::S_drawPaper>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  // Opens the house at the easel and the board by a tap on the easel; the popup once open.
  DrawPopup* openBoard() {
    if (!easel() || !running()) openAt(1, 4156);
    if (!easel()) return nullptr;
    tap(easel()->convertToWorldSpace({85, 100}));
    advance(0.32 + zk::BasePopup::kOpenSeconds + 0.05);
    auto found = all<DrawPopup>([](DrawPopup& p) { return p.isOpen(); });
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The wait runs past the closing animation, so tests can check the stored file and the touch
  // lock straight afterwards.
  void close(DrawPopup* p) {
    p->quit();
    advance(zk::BasePopup::kCloseSeconds + 0.05);
  }
  static Vec2 onBoard(DrawPopup* p, float x, float y) { return p->_drawBoard->convertToWorldSpace({x, y}); }
  // Drags option `id` of bar `bar` out (across the bar first) and releases it at `to`.
  static void dragOut(DrawPopup* p, int bar, int id, Vec2 to) {
    const Vec2 from = target(p, "cell:" + std::to_string(bar) + ":" + std::to_string(id));
    const float side = bar == 1 ? 20.f : -20.f;
    eng::touches().began(0, from);
    eng::touches().moved(0, from + Vec2{side, 1});
    eng::touches().moved(0, (from + to) * 0.5f);
    eng::touches().moved(0, to);
    eng::touches().ended(0, to);
  }
  // Sends a touch down, two moves and a release, which the board sees as a dot and two strokes.
  // Finger 1 keeps it apart from the finger 0 of dragOut().
  static void stroke(DrawPopup* p, Vec2 from, Vec2 to, int finger = 1) {
    eng::touches().began(finger, from);
    eng::touches().moved(finger, (from + to) * 0.5f);
    eng::touches().moved(finger, to);
    eng::touches().ended(finger, to);
  }
  static eng::Color4B texel(DrawPopup* p, int x, int y) {
    const auto& img = p->_drawBoard->_render->image();
    return img->pixel(x, img->height() - 1 - y);
  }
  // A pen taken out of the tree has no parent. The pointer must still be valid, so pass one just
  // fetched from the popup.
  static bool alive(const DrawPen* pen) { return pen && pen->parent(); }
};

TEST_F(DrawPopupTest, TheEaselOpensTheBoardWithItsBars) {
  DrawPopup* p = openBoard();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->popupKind(), "DrawPopup");
  ASSERT_EQ(p->_bars.size(), 3u);
  for (auto& bar : p->_bars) {
    EXPECT_EQ(bar->_showNum, 4);
    EXPECT_FLOAT_EQ(bar->_itemsSpace, 100);
    // Bar 1 holds one item more than the picture bars: its seventh cell is the eraser.
    EXPECT_EQ(bar->_items.size(), bar->_id == 1 ? 7u : 6u);
  }
  // The pen bar left of the board, the picture bars right of it.
  const eng::Rect b = p->_drawBoard->worldBoundingBox();
  EXPECT_LT(p->_bars[0]->worldBoundingBox().maxX(), b.minX());
  EXPECT_GT(p->_bars[1]->worldBoundingBox().minX(), b.maxX());
  // The two picture bars may touch or overlap by up to one point.
  EXPECT_GT(p->_bars[2]->worldBoundingBox().minX(), p->_bars[1]->worldBoundingBox().maxX() - 1);
  EXPECT_EQ(p->popupState()["pen"], nullptr);
  EXPECT_EQ(p->popupState()["startedFrom"], nullptr);
  EXPECT_EQ(p->popupState()["ink"], 0.0);
  // No pen: the board takes no touch and draws nothing.
  stroke(p, onBoard(p, 100, 100), onBoard(p, 300, 100));
  EXPECT_EQ(p->_drawBoard->strokes(), 0);
}

TEST_F(DrawPopupTest, PensDrawQuitAndAreRefused) {
  DrawPopup* p = openBoard();
  ASSERT_NE(p, nullptr);
  // Pen 1 dragged onto the board: it draws on the way in and rests there as the current pen.
  dragOut(p, 1, 1, onBoard(p, 100, 300));
  DrawPen* first = p->livePen();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_id, 1);
  EXPECT_TRUE(near(texel(p, 100, 300), kRed, 2));
  // A finger on the board draws with it, and the pen follows.
  stroke(p, onBoard(p, 100, 100), onBoard(p, 200, 100));
  EXPECT_TRUE(near(texel(p, 150, 100), kRed, 2));
  // The pen must end where the finger was lifted, not where it was dropped from the bar.
  EXPECT_LT(first->worldPosition().distance(onBoard(p, 200, 100)), 1.f);

  // Pen 5 makes pen 1 quit; only pen 5 draws.
  dragOut(p, 1, 5, onBoard(p, 400, 300));
  DrawPen* second = p->livePen();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->_id, 5);
  EXPECT_TRUE(first->quitted());
  stroke(p, onBoard(p, 100, 50), onBoard(p, 200, 50));
  EXPECT_TRUE(near(texel(p, 150, 50), *DrawPen::inkOf(5), 2)) << str(texel(p, 150, 50));
  EXPECT_EQ(p->popupState()["pen"], 5);

  // A pen released beside the board is removed: no pen, and the board draws nothing.
  dragOut(p, 1, 3, target(p, "cell:3:2"));
  EXPECT_EQ(p->livePen(), nullptr);
  EXPECT_EQ(p->popupState()["pen"], nullptr);
  EXPECT_FALSE(playing(lavira::DrawItem::kRefusedSound)) << "a refused pen goes silently";
  EXPECT_EQ(all<DrawPen>().size(), 0u);
  // Read after the refused drag, which crossed the board, so the comparison below concerns only
  // the finger that follows.
  const int strokes = p->_drawBoard->strokes();
  stroke(p, onBoard(p, 300, 200), onBoard(p, 400, 200));
  EXPECT_EQ(p->_drawBoard->strokes(), strokes);
  EXPECT_EQ(texel(p, 350, 200), texel(p, 350, 210)) << "nothing drawn";

  // A tap on the eraser's cell makes it the current pen, resting at the board's right edge.
  const Vec2 cell = target(p, "cell:1:7");
  tap(cell);
  DrawPen* eraser = p->livePen();
  ASSERT_NE(dynamic_cast<lavira::DrawEarser*>(eraser), nullptr);
  EXPECT_LT(eraser->worldPosition().distance(onBoard(p, 560, 200)), 1.f);
  stroke(p, onBoard(p, 150, 20), onBoard(p, 150, 120));
  // Pen 1 drew through this very point earlier, so zero alpha proves that ink was removed.
  EXPECT_EQ(texel(p, 150, 100).a, 0) << "erased";
  EXPECT_EQ(p->popupState()["erases"], 3) << "a dot where the finger went down, then one stroke a move";
}

// The finger goes down on the cell of the pen that is already out and moves along the bar. The bar
// must scroll, while the pen, resting on the board, must not move at all, hence the exact
// comparison.
TEST_F(DrawPopupTest, AKeptPenIsNotDraggedByABarScroll) {
  DrawPopup* p = openBoard();
  ASSERT_NE(p, nullptr);
  dragOut(p, 1, 2, onBoard(p, 200, 200));
  DrawPen* pen = p->livePen();
  ASSERT_NE(pen, nullptr);
  const Vec2 rest = pen->worldPosition();
  const Vec2 from = target(p, "cell:1:2");
  eng::touches().began(0, from);
  eng::touches().moved(0, from + Vec2{0, 30});
  eng::touches().moved(0, from + Vec2{0, 80});
  eng::touches().ended(0, from + Vec2{0, 80});
  EXPECT_GT(p->_bars[0]->scrollOffset(), 0.f) << "the bar scrolled";
  EXPECT_EQ(pen->worldPosition(), rest);
  EXPECT_TRUE(alive(p->livePen()));
}

TEST_F(DrawPopupTest, PicturesDroppedOnTheBoardAreStampedAndBesideItRefused) {
  DrawPopup* p = openBoard();
  ASSERT_NE(p, nullptr);
  const Vec2 spot = onBoard(p, 280, 200);
  dragOut(p, 2, 3, spot);
  EXPECT_EQ(p->popupState()["pictures"], 1);
  EXPECT_EQ(all<lavira::DrawMove>().size(), 0u) << "taken and removed";
  const eng::ImagePtr own = eng::assets().picture(lavira::DrawMove::picture(2, 3));
  // Reads 20 rows below the picture's centre. It was dropped at (280, 200), so the same spot on
  // the board is texel (280, 180), with y counted upwards.
  const eng::Color4B c = own->pixel(own->width() / 2, own->height() / 2 + 20);
  EXPECT_TRUE(near(texel(p, 280, 180), {c.r, c.g, c.b}, 1)) << str(texel(p, 280, 180)) << " vs " << str(c);

  // The way from bar 3 to the pen bar leads over the board, yet no picture is stamped: the release
  // point counts. Unlike a pen, a refused picture plays the sound and falls back before it is
  // removed.
  dragOut(p, 3, 1, target(p, "cell:1:1"));
  EXPECT_TRUE(playing(lavira::DrawItem::kRefusedSound));
  EXPECT_EQ(p->popupState()["pictures"], 1);
  advance(zk::BaseItem::kFallSeconds + 0.05);
  EXPECT_EQ(all<lavira::DrawMove>().size(), 0u) << "the fall-back removed it";
}

TEST_F(DrawPopupTest, TheDrawingIsKeptForTheNextOpeningAndShownOnThePaper) {
  DrawPopup* p = openBoard();
  ASSERT_NE(p, nullptr);
  // Each test has its own empty data folder at this point, so the paper starts without a drawing.
  EXPECT_EQ(paper()->sceneState()["drawing"], nullptr);
  dragOut(p, 1, 4, onBoard(p, 300, 300));
  stroke(p, onBoard(p, 50, 60), onBoard(p, 250, 60));
  close(p);
  const std::string file = Draw::drawingPath(1);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(paper()->sceneState()["drawing"], 1) << "the paper shows it at once";
  EXPECT_FALSE(main()->_noTouch);

  // The program restarted: a new house, the easel opened again.
  eng::engine().runScene(nullptr);
  eng::engine().flushRemovals();
  // With the cache cleared, the drawing shown next has to come from the stored file and not from a
  // picture still in memory.
  eng::assets().clearCache();
  openAt(1, 4156);
  ASSERT_NE(paper(), nullptr);
  EXPECT_EQ(paper()->sceneState()["drawing"], 1);
  ASSERT_NE(paper()->_drawing, nullptr);
  // The drawing is shown small enough for the paper's width; half a point is left for rounding.
  EXPECT_LE(paper()->_drawing->worldBoundingBox().size.width, paper()->worldBoundingBox().size.width + 0.5f);
  p = openBoard();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->popupState()["startedFrom"], 1);
  // Halfway along the stroke from x 50 to 250 at y 60, so the ink kept both its place and its
  // colour through the file.
  EXPECT_TRUE(near(texel(p, 150, 60), *DrawPen::inkOf(4), 1)) << str(texel(p, 150, 60));
  EXPECT_GT(p->popupState()["ink"].get<double>(), 0.0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DrawPopupTest, BadStoredDrawingsOpenBlankAndAFailedWriteKeepsTheOldFile) {
  const std::string file = Draw::drawingPath(1);
  // Nothing has been saved yet, so the folder has to be made before the bad file can be put there.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  { std::ofstream(file) << "not a picture"; }
  DrawPopup* p = openBoard();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->popupState()["startedFrom"], nullptr);
  EXPECT_EQ(p->popupState()["ink"], 0.0) << "blank";
  // Exactly one message: the bad file is reported once, and falling back to a blank board adds no
  // further error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("does not decode"), std::string::npos) << errors[0];
  EXPECT_FALSE(std::filesystem::exists(file)) << "set aside";
  close(p);
  // Closing saves even though nothing was drawn, which gives the second half of the test a good
  // file to protect.
  ASSERT_TRUE(std::filesystem::exists(file));

  // A write that fails: reported, and the drawing already there stays whole.
  std::string before;
  ASSERT_TRUE(zk::readWholeFile(file).has_value());
  before = *zk::readWholeFile(file);
  p = openBoard();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->popupState()["startedFrom"], 1);
  // New ink makes the drawing differ from the stored one, so the byte comparison at the end would
  // notice an overwritten file.
  dragOut(p, 1, 1, onBoard(p, 300, 300));
  // Drops the decoding message from the first half, so the count below concerns the failed write
  // alone.
  errors.clear();
  // Returning true makes the step fail; here that is the Write stage, and the other stages go on
  // as usual.
  zk::setWriteFaultHook([](zk::WriteStage s, const std::string&) { return s == zk::WriteStage::Write; });
  close(p);
  // Taken off before the assertions, since a failing ASSERT leaves the test at once and the hook
  // would stay set for later tests.
  zk::setWriteFaultHook(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot be written"), std::string::npos) << errors[0];
  EXPECT_EQ(*zk::readWholeFile(file), before);
  // A failed save must not leave the house locked against touches.
  EXPECT_FALSE(main()->_noTouch);
}

TEST_F(DrawPopupTest, AMissingNumberedDrawingStartsBlankWithOneLine) {
  openAt(1, 4156);
  // No drawing number 3 was stored, so the board reports that it started from none and opens
  // blank, with one message saying so.
  auto board = Draw::create({nullptr, nullptr, 3});
  EXPECT_EQ(board->startedFrom(), std::nullopt);
  EXPECT_EQ(board->ink(), 0.0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing"), std::string::npos) << errors[0];
}

TEST_F(DrawPopupTest, TheEaselAndPaperUnlockWhenNothingOpens) {
  // For this scope the popup's name leads to no class, so a tap starts the opening but no popup
  // appears to release the lock later.
  puzzles::ScopedPopupClass none("DrawPopup", nullptr);
  openAt(1, 4156);
  for (zk::StaticNode* o : std::vector<zk::StaticNode*>{easel(), paper()}) {
    ASSERT_NE(o, nullptr);
    tap(o->kind() == "S_drawPaper" ? o->worldBoundingBox().center() : o->convertToWorldSpace({85, 100}));
    // The lock is set by the tap itself and must be gone 0.35 seconds later. Both objects are
    // tried in one house, so the second tap depends on the first lock having been released.
    EXPECT_TRUE(main()->_noTouch) << o->kind();
    advance(0.35);
    EXPECT_FALSE(main()->_noTouch) << o->kind();
    EXPECT_EQ(popupCount(), 0u);
  }
}

}  // namespace
