// The screens (advertising screen, the upper floor's TV, the computer) and the TV cabinet's disc
// drawer: tap sequences per screen and disc, discs put in and taken out, the slide that counts as
// shut at once, quick taps on the computer, drops on the screens, the flight programme's motion,
// and what a floor change keeps — on the virtual clock, with real taps and drops.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/lavira/item/D_cd.h"
#include "app/lavira/node/S_tv.h"
#include "app/lavira/node/S_tvCabinet.h"
#include "app/lavira/node/S_tvCabinet_drawer.h"
#include "water_fixture.h"

namespace {

using eng::Vec2;
using lavira::D_cd;
using lavira::S_tv;
using lavira::S_tvCabinet;
using lavira::S_tvCabinet_drawer;

constexpr float kCabinetX = 2985, kComputerX = 4414, kTvX = 2263;

class ScreensTest : public water::WaterTest {
 protected:
  // The floor's list again from its table, changed by `adjust`, opened around x.
  void openFresh(int floor, float x, const std::function<void(zk::EntryList&)>& adjust = nullptr) {
    zk::TOLVEN_NOW_UI_CONFIGS.list(11, floor).clear();
    lavira::fillFloorFromTable(floor);
    // Nothing lies over the discs on the desk in front of the cabinet.
    if (floor == 1) {
      auto& desk = find(floorList(1), "S_desk7")->child;
      std::erase_if(desk, [](const zk::EntryPtr& e) { return e->node == "D_book"; });
    }
    if (adjust) adjust(floorList(floor));
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    openAt(floor, x);
  }
  static zk::LayoutEntry* find(zk::EntryList& l, const std::string& kind, int tag = 0) {
    for (auto& e : l) {
      if (e->node == kind && (!tag || e->params.integer("tag", 1) == tag)) return e.get();
      if (auto* c = find(e->child, kind, tag)) return c;
    }
    return nullptr;
  }
  // Sets the screen's status and, with a disc, puts that disc into the drawer's entry.
  static std::function<void(zk::EntryList&)> withScreen(int tag, int status, int disc = 0, bool open = false) {
    return [=](zk::EntryList& l) {
      find(l, "S_tv", tag)->params.set("status", status);
      if (auto* drawer = find(l, "S_tvCabinet_drawer")) {
        drawer->params.set("isOpen", open);
        if (disc)
          drawer->child.push_back(zk::LayoutEntry::make(
              "D_cd", {{"position", {102.6, 38}}, {"anchor", {0.5, 0}}, {"tag", disc}, {"name", "inside"}}));
      }
    };
  }
  static S_tv* screen(int tag) {
    auto f = all<S_tv>([&](S_tv& s) { return s._tag == tag; });
    return f.size() == 1 ? f[0] : nullptr;
  }
  static S_tvCabinet_drawer* drawer() {
    auto f = all<S_tvCabinet_drawer>();
    return f.size() == 1 ? f[0] : nullptr;
  }
  static S_tvCabinet* cabinet() {
    auto f = all<S_tvCabinet>();
    return f.size() == 1 ? f[0] : nullptr;
  }
  static D_cd* disc(int tag) {
    auto f = all<D_cd>([&](D_cd& d) { return d._tag == tag; });
    return f.size() == 1 ? f[0] : nullptr;
  }
  // Paths of the programme pictures on the screen (not the power picture, glass or flight).
  static std::vector<std::string> programmes(const S_tv* tv) {
    static const std::regex pic(R"(adScreen/\d+/\d+_\d+\.png|tv/anim/\d+/\d+\.png|computer/screen/\d+\.png)");
    std::vector<std::string> out;
    eng::Node* parent = tv->_clip ? static_cast<eng::Node*>(tv->_clip.get()) : tv->_tv.get();
    for (auto& c : parent->children())
      if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && std::regex_search(s->picturePath(), pic)) out.push_back(s->picturePath());
    return out;
  }
  // The middle of the set picture, where a finger switches the screen.
  void tapScreen(S_tv* tv) { tap(tv, tv->_tv->worldBoundingBox().center()); }
  void tapCabinet() { tap(cabinet(), cabinet()->convertToWorldSpace({30, 60})); }
  // Drops the disc with its bottom centre on the drawer's slot.
  bool dropDisc(D_cd* d) {
    const bool ok = dropAt(d, drawer()->convertToWorldSpace(S_tvCabinet_drawer::kSlot));
    eng::engine().step();
    return ok;
  }
  // Takes the disc out of the drawer and puts it on the floor left of the cabinet, above the character bar.
  void takeOut(D_cd* d, float dx = -250) {
    ASSERT_TRUE(dropAt(d, root()->convertToWorldSpace({kCabinetX + dx, 150})));
    ASSERT_TRUE(main()->drag().touchTarget(d->getInteractiveBox().center()) == d) << "above the bar";
    eng::engine().step();
  }
};

// The programme after each tap, and what shows and sounds at each.
TEST_F(ScreensTest, TapSequences) {
  struct Case {
    const char* what;
    int floor;
    float x;
    int tag, start, disc;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"advertising screen, no disc", 1, kCabinetX, 1, 1, 0, {5, 1, 5}},
      {"advertising screen, disc 3", 1, kCabinetX, 1, 3, 3, {5, 3, 5}},
      {"advertising screen, disc 4", 1, kCabinetX, 1, 4, 4, {5, 4}},
      {"advertising screen on 1 with disc 4: 3 becomes 4", 1, kCabinetX, 1, 1, 4, {4, 5, 4}},
      {"TV from its layout's 4", 2, kTvX, 2, 4, 0, {1, 3, 4, 1}},
      {"computer", 1, kComputerX, 3, 1, 0, {3, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openFresh(c.floor, c.x, withScreen(c.tag, c.start, c.disc));
    S_tv* tv = screen(c.tag);
    ASSERT_NE(tv, nullptr);
    ASSERT_EQ(tv->_status, c.start);
    for (int want : c.after) {
      tapScreen(tv);
      advance(1);
      ASSERT_EQ(tv->_status, want);
      const bool on = want != tv->_maxNum;
      EXPECT_EQ(tv->sceneState()["on"], on);
      const auto shown = programmes(tv);
      if (on) {
        ASSERT_EQ(shown.size(), 1u) << "only the newest picture remains";
        EXPECT_NE(shown[0].find("/" + std::to_string(want) + (c.tag == 1 ? "_" : c.tag == 2 ? "/" : ".")), std::string::npos) << shown[0];
        EXPECT_EQ(tv->_tvShow.lock()->opacity(), 255);
      } else if (c.tag == 3) {
        EXPECT_TRUE(shown.empty()) << "the computer fades its picture out";
      }
      if (tv->_powerAni) {
        EXPECT_EQ(tv->_powerAni->picturePath(), std::string(c.tag == 1 ? "floor1/static/adScreen/open/1_" : "floor2/static/tv/open/1_") + (on ? "12" : "1") + ".png");
      }
      EXPECT_EQ(playing("sfx26116021").size(), c.tag == 1 && want == 3 ? 1u : 0u);
      EXPECT_EQ(playing("sfx26116019").size(), c.tag == 1 && want == 4 ? 1u : 0u);
      EXPECT_EQ(playing("sfx26116055").size(), c.tag == 2 && want == 1 ? 1u : 0u);
      EXPECT_EQ(playing("sfx26116057").size(), c.tag == 2 && want == 3 ? 1u : 0u);
      EXPECT_EQ(tv->_plane.lock() != nullptr, c.tag == 2 && want == 3) << "flight only on the TV's programme 3";
    }
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ScreensTest, PowerFramesAndTheClick) {
  openFresh(1, kCabinetX, withScreen(1, 1));
  S_tv* tv = screen(1);
  ASSERT_NE(tv, nullptr);
  const Vec2 at = tv->_tv->worldBoundingBox().center();
  auto frameAt = [&](double t0, double t) {
    advanceTo(t0 + t);
    return tv->_powerAni->picturePath();
  };
  // Off: frames 12 down to 1, 0.05 s each.
  double t0 = eng::engine().now();
  eng::touches().began(7, at);
  eng::touches().ended(7, at);
  EXPECT_EQ(playing(S_tv::kClick).size(), 1u);
  EXPECT_EQ(frameAt(t0, 0.03), "floor1/static/adScreen/open/1_12.png");
  EXPECT_EQ(frameAt(t0, 0.32), "floor1/static/adScreen/open/1_6.png");
  EXPECT_EQ(frameAt(t0, 0.8), "floor1/static/adScreen/open/1_1.png");
  EXPECT_EQ(programmes(tv).size(), 1u) << "the programme stays beneath the off frame";
  EXPECT_FLOAT_EQ(tv->_powerAni->scale(), 0.772f);
  // On: 1 to 12, the new picture fading in over the old one for 0.4 s.
  t0 = eng::engine().now();
  eng::touches().began(7, at);
  eng::touches().ended(7, at);
  EXPECT_EQ(frameAt(t0, 0.18), "floor1/static/adScreen/open/1_4.png");
  EXPECT_EQ(programmes(tv).size(), 2u);
  EXPECT_EQ(frameAt(t0, 0.7), "floor1/static/adScreen/open/1_12.png");
  EXPECT_EQ(programmes(tv).size(), 1u);
}

// Discs put in and taken out, and what the advertising screen does.
TEST_F(ScreensTest, DiscEvents) {
  enum Event { In, Out };
  struct Case {
    const char* what;
    int start, inside;
    Event event;
    int disc;
    int after;
    bool changed;  // a new programme picture was built
  };
  const Case cases[] = {
      {"disc 4 in while off: powers on into 4", 5, 0, In, 4, 4, true},
      {"disc 3 in on 1", 1, 0, In, 3, 3, true},
      {"disc 3 in while showing 3: no change", 3, 0, In, 3, 3, false},
      {"disc 3 out while showing 3: off", 3, 3, Out, 3, 5, false},
      {"disc 3 out on 1: no change", 1, 3, Out, 3, 1, false},
      {"disc 4 out while off: no change", 5, 4, Out, 4, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openFresh(1, kCabinetX, withScreen(1, c.start, c.inside, true));
    S_tv* tv = screen(1);
    S_tvCabinet_drawer* dr = drawer();
    ASSERT_TRUE(tv && dr);
    ASSERT_EQ(dr->_haveCdID, c.inside ? std::optional<int>(c.inside) : std::nullopt);
    D_cd* d = c.event == In ? disc(c.disc) : named<D_cd>("inside");
    ASSERT_NE(d, nullptr);
    if (c.event == Out) {
      EXPECT_TRUE(d->inPlayerLook()) << "built in the drawer in its player look";
    }
    const size_t clicks = zk::soundSystem().silentBackend()->voices().size();
    (void)clicks;
    if (c.event == In) {
      ASSERT_TRUE(dropDisc(d));
      EXPECT_EQ(d->parent(), dr);
      EXPECT_TRUE(savedOn(d, dr));
      EXPECT_TRUE(d->inPlayerLook());
      EXPECT_EQ(d->picturePath(), "dynamic/cd/player/" + std::to_string(c.disc) + ".png");
      EXPECT_EQ(dr->_haveCdID, c.disc);
      const Vec2 bottom = bottomIn(dr, d);
      EXPECT_NEAR(bottom.x, S_tvCabinet_drawer::kSlot.x, 0.01);
      EXPECT_NEAR(bottom.y, S_tvCabinet_drawer::kSlot.y, 0.01);
    } else {
      takeOut(d);
      EXPECT_NE(d->parent(), dr);
      EXPECT_FALSE(d->inPlayerLook());
      EXPECT_EQ(d->picturePath(), "dynamic/cd/" + std::to_string(c.disc) + ".png");
      EXPECT_EQ(dr->_haveCdID, std::nullopt);
    }
    EXPECT_EQ(programmes(tv).size(), (c.start == 5 ? 0u : 1u) + (c.changed ? 1u : 0u)) << "while fading";
    advance(1);
    EXPECT_EQ(tv->_status, c.after);
    EXPECT_EQ(playing("sfx26116019").size(), c.after == 4 ? 1u : 0u);
    EXPECT_EQ(playing("sfx26116021").size(), c.after == 3 ? 1u : 0u);
    EXPECT_EQ(dr->sceneState()["disc"], c.event == In ? zk::Json(c.disc) : zk::Json(false));
  }
}

TEST_F(ScreensTest, DrawerSlidesAndRefusals) {
  openFresh(1, kCabinetX, withScreen(1, 1));
  S_tvCabinet_drawer* dr = drawer();
  S_tv* tv = screen(1);
  ASSERT_TRUE(dr && tv);
  EXPECT_EQ(dr->position(), S_tvCabinet_drawer::kCloseP);
  // Shut: refused, through the cabinet, onto the floor.
  D_cd* three = disc(3);
  ASSERT_TRUE(dropDisc(three));
  EXPECT_NE(three->parent(), dr);
  EXPECT_EQ(dr->_haveCdID, std::nullopt);
  // A tap on the drawer is the cabinet's tap: open at once, sliding 0.4 s.
  tap(dr, dr->getInteractiveBox().center());
  EXPECT_TRUE(dr->_isOpen);
  EXPECT_TRUE(dr->_isMove);
  EXPECT_EQ(playing("sfx26116017").size(), 1u);
  tapCabinet();  // while it slides: nothing
  EXPECT_TRUE(dr->_isOpen);
  advance(0.5);
  EXPECT_FALSE(dr->_isMove);
  EXPECT_EQ(dr->position(), S_tvCabinet_drawer::kOpenP);
  EXPECT_EQ(dr->_myInfo->params.point("position"), S_tvCabinet_drawer::kOpenP) << "updateNodeData after the slide";
  // A disc in; a second one refused.
  ASSERT_TRUE(dropDisc(three));
  EXPECT_EQ(three->parent(), dr);
  D_cd* four = disc(4);
  ASSERT_TRUE(dropDisc(four));
  EXPECT_NE(four->parent(), dr);
  EXPECT_EQ(dr->_haveCdID, 3);
  takeOut(four, -350);  // off the disc inside, which it landed over
  advance(1);
  EXPECT_EQ(tv->_status, 3);
  // Shutting: counts as shut at once, so a disc dropped now is refused.
  takeOut(three);
  advance(1);
  EXPECT_EQ(tv->_status, 5) << "the disc shown is gone";
  tapCabinet();
  EXPECT_FALSE(dr->_isOpen);
  EXPECT_EQ(playing("sfx26116022").size(), 1u);
  ASSERT_TRUE(dropDisc(three));
  EXPECT_NE(three->parent(), dr);
  advance(1);
  EXPECT_EQ(dr->position(), S_tvCabinet_drawer::kCloseP);
  EXPECT_EQ(tv->_status, 5);
  // The cabinet itself takes nothing.
  zk::DynamicNode* toy = makeItem("D_toy", 30, 30, {kCabinetX + 200, 150});
  dropOn(toy, cabinet(), {60, 90});
  EXPECT_NE(toy->parent(), cabinet());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ScreensTest, ComputerTwoQuickTapsEndOffWithNoPicture) {
  openFresh(1, kComputerX, withScreen(3, 1));
  S_tv* pc = screen(3);
  ASSERT_NE(pc, nullptr);
  tapScreen(pc);  // to 3, fading in
  advance(0.2);
  tapScreen(pc);  // off before that change ends
  advance(1);
  EXPECT_EQ(pc->_status, 4);
  EXPECT_TRUE(programmes(pc).empty());
  EXPECT_EQ(pc->_tvShow.lock(), nullptr);
  tapScreen(pc);
  advance(1);
  EXPECT_EQ(programmes(pc), std::vector<std::string>{"floor1/static/computer/screen/1.png"});
}

TEST_F(ScreensTest, TapOnATransparentPixelChangesNothing) {
  openFresh(1, kCabinetX, withScreen(1, 1));
  S_tv* tv = screen(1);
  ASSERT_NE(tv, nullptr);
  const eng::Rect box = tv->_tv->worldBoundingBox();
  const Vec2 corner{box.minX() + 0.5f, box.minY() + 0.5f};
  ASSERT_TRUE(tv->isTouchInside(corner));
  ASSERT_TRUE(zk::TH.isTouchAlpha(tv->_tv.get(), corner));
  tap(tv, corner);
  advance(1);
  EXPECT_EQ(tv->_status, 1);
  EXPECT_EQ(playing(S_tv::kClick).size(), 0u);
}

TEST_F(ScreensTest, DropsOnTheScreens) {
  openFresh(1, kComputerX, withScreen(3, 1));
  S_tv* pc = screen(3);
  ASSERT_NE(pc, nullptr);
  auto* desk = dynamic_cast<zk::StaticNode*>(pc->parent());
  ASSERT_NE(desk, nullptr);
  // An item: onto the desk at the computer's entry y less 5 to 10.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    zk::DynamicNode* toy = makeItem("D_toy", 24, 24, {kComputerX - 300, 60});
    dropOn(toy, pc, {120, 60});
    ASSERT_EQ(toy->parent(), desk);
    EXPECT_TRUE(savedOn(toy, desk));
    const Vec2 b = bottomIn(desk, toy);
    EXPECT_NEAR(b.x, desk->convertToNodeSpace(pc->convertToWorldSpace({120, 60})).x, 0.5);
    EXPECT_GE(b.y, 140 - 10 - 0.01);
    EXPECT_LE(b.y, 140 - 5 + 0.01);
  }
  // A character: the desk's own handling sets it down in front, never on the top.
  zk::RoleNode* role = makeRole({kComputerX - 300, 60});
  ASSERT_TRUE(dropAt(role, pc->convertToWorldSpace({100, 40})));
  advance(1);
  EXPECT_NE(role->parent(), desk);
  EXPECT_NE(role->parent(), pc);
  // The advertising screen hands drops to the cabinet, which refuses them.
  openFresh(1, kCabinetX, withScreen(1, 1));
  S_tv* ad = screen(1);
  ASSERT_NE(ad, nullptr);
  zk::DynamicNode* toy = makeItem("D_toy", 24, 24, {kCabinetX - 300, 60});
  dropOn(toy, ad, {78, 60});
  EXPECT_NE(toy->parent(), ad);
  EXPECT_NE(toy->parent(), ad->parent());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ScreensTest, FlightProgramme) {
  openFresh(2, kTvX, withScreen(2, 3));
  S_tv* tv = screen(2);
  ASSERT_NE(tv, nullptr);
  auto plane = tv->_plane.lock();
  ASSERT_NE(plane, nullptr);
  ASSERT_EQ(tv->_things.size(), 8u);
  EXPECT_EQ(plane->parent(), tv->_clip.get());
  EXPECT_EQ(playing("sfx26116057").size(), 1u) << "built on a programme, it plays with its sound";
  auto column = tv->_things[0].lock();
  auto cloud = tv->_things[4].lock();
  // One step is one tick: the columns drift 0.4, the clouds 0.2, wrapping from below -20 to 180.
  float cx = column->position().x, kx = cloud->position().x;
  const float p0 = plane->position().y;
  float lo = p0, hi = p0;
  bool wrapped = false;
  for (int i = 0; i < 498; ++i) {  // 8.3 s
    eng::engine().step();
    cx = cx - 0.4f < -20 ? (wrapped = true, 180.f) : cx - 0.4f;
    kx = kx - 0.2f < -20 ? 180.f : kx - 0.2f;
    ASSERT_NEAR(column->position().x, cx, 0.05) << "tick " << i;
    ASSERT_NEAR(cloud->position().x, kx, 0.05) << "tick " << i;
    lo = std::min(lo, plane->position().y);
    hi = std::max(hi, plane->position().y);
  }
  EXPECT_TRUE(wrapped);
  EXPECT_NEAR(plane->position().y, p0, 0.01) << "the plane's cycle is 8.3 s";
  EXPECT_NEAR(lo, 40, 0.01);
  EXPECT_NEAR(hi, 60, 0.01);
  EXPECT_FLOAT_EQ(cloud->scale(), 0.6f);
}

TEST_F(ScreensTest, LeavingAndComingBack) {
  // The TV on its programme 3: the flight again and one copy of its sound.
  openFresh(2, kTvX, withScreen(2, 4));
  S_tv* tv = screen(2);
  ASSERT_NE(tv, nullptr);
  tapScreen(tv);
  advance(1);
  tapScreen(tv);
  advance(1);
  ASSERT_EQ(tv->_status, 3);
  openAt(1, kCabinetX);
  EXPECT_EQ(playing("sfx26116057").size(), 0u) << "the floor left takes its sound with it";
  EXPECT_EQ(entryOf(2, "S_tv")->params.integer("status"), 3);
  // The drawer opened, a disc put in.
  S_tvCabinet_drawer* dr = drawer();
  ASSERT_NE(dr, nullptr);
  tapCabinet();
  advance(1);
  ASSERT_TRUE(dropDisc(disc(3)));
  advance(1);
  EXPECT_EQ(screen(1)->_status, 3);
  openAt(2, kTvX);
  tv = screen(2);
  ASSERT_NE(tv, nullptr);
  EXPECT_EQ(tv->_status, 3);
  EXPECT_NE(tv->_plane.lock(), nullptr);
  EXPECT_EQ(playing("sfx26116057").size(), 1u);
  EXPECT_EQ(main()->_tv.lock().get(), tv);
  // Back on the ground floor: open, the disc inside in its player look, seen by the screen.
  openAt(1, kCabinetX);
  dr = drawer();
  ASSERT_NE(dr, nullptr);
  EXPECT_TRUE(dr->_isOpen);
  EXPECT_EQ(dr->position(), S_tvCabinet_drawer::kOpenP);
  EXPECT_EQ(dr->_haveCdID, 3);
  D_cd* d = disc(3);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->parent(), dr);
  EXPECT_TRUE(d->inPlayerLook());
  EXPECT_EQ(main()->_tvCabinetDrawer.lock().get(), dr);
  S_tv* ad = screen(1);
  EXPECT_EQ(ad->_status, 3);
  EXPECT_EQ(playing("sfx26116021").size(), 1u);
  tapScreen(ad);
  advance(1);
  tapScreen(ad);
  advance(1);
  EXPECT_EQ(ad->_status, 3) << "off, then the disc's programme again";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ScreensTest, BadInput) {
  struct Case {
    const char* what;
    std::function<void(zk::EntryList&)> adjust;
    const char* log;
  };
  const Case cases[] = {
      {"tag 7: a computer", [](zk::EntryList& l) { find(l, "S_tv", 1)->params.set("tag", 7); }, "tag 7"},
      {"status 9", [](zk::EntryList& l) { find(l, "S_tv", 1)->params.set("status", 9); }, "status 9"},
      {"haveCdID \"x\"", [](zk::EntryList& l) { find(l, "S_tvCabinet_drawer")->params.set("haveCdID", "x"); }, "haveCdID"},
      {"haveCdID 3 with no disc inside", [](zk::EntryList& l) { find(l, "S_tvCabinet_drawer")->params.set("haveCdID", 3); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    openFresh(1, kCabinetX, c.adjust);
    if (c.log) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.log), std::string::npos) << errors[0];
    } else {
      EXPECT_TRUE(errors.empty());
    }
    EXPECT_EQ(drawer()->_haveCdID, std::nullopt) << "no disc inside, no programme";
  }
  // The tag-7 screen works as a computer and registers nothing.
  openFresh(1, kCabinetX, cases[0].adjust);
  S_tv* odd = all<S_tv>([](S_tv& s) { return s._myInfo->params.integer("tag") == 7; }).front();
  EXPECT_EQ(odd->_tag, 3);
  EXPECT_NE(main()->_tv.lock().get(), odd);
  tapScreen(odd);
  advance(1);
  EXPECT_EQ(odd->_status, 3);
  // A disc of a programme the screen does not know: taken, with one line.
  errors.clear();
  openFresh(1, kCabinetX, [](zk::EntryList& l) {
    find(l, "S_tvCabinet_drawer")->params.set("isOpen", true);
    find(l, "D_cd", 4)->params.set("tvStatus", 7);
  });
  D_cd* seven = disc(4);
  ASSERT_TRUE(dropDisc(seven));
  EXPECT_EQ(seven->parent(), drawer());
  EXPECT_EQ(drawer()->_haveCdID, 7);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("programme 7"), std::string::npos) << errors[0];
  advance(1);
  EXPECT_EQ(screen(1)->_status, 7);
  // The disc rules as they stand: 8 wraps to 1, which the disc turns into 7 again.
  tapScreen(screen(1));
  advance(1);
  EXPECT_EQ(screen(1)->_status, 7);
  takeOut(seven);
  advance(1);
  EXPECT_EQ(screen(1)->_status, 1) << "the disc gone, the next number";
}

}  // namespace
