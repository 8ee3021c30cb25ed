// The house opened around the puzzle mat (ground floor) or the board-game carpet (upper floor),
// with taps and drags made by real fingers on the virtual clock.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_monopoly.h"
#include "app/lavira/node/S_puzzle.h"
#include "com/DataConfigLavira.h"
#include "floor_change_fixture.h"
#include "zk/popup.h"

namespace puzzles {

using eng::Vec2;

// Puts a popup class in place for one test and restores what was registered before.
class ScopedPopupClass {
 public:
  ScopedPopupClass(std::string name, lavira::PopupMaker maker) : name_(std::move(name)) {
    if (maker) {
      saved_ = lavira::popupClasses().replace(name_, std::move(maker));
    } else if (const auto* old = lavira::popupClasses().find(name_)) {
      saved_ = *old;
      lavira::popupClasses().remove(name_);
    }
  }
  ~ScopedPopupClass() {
    if (saved_) lavira::popupClasses().replace(name_, *saved_);
    else lavira::popupClasses().remove(name_);
  }
  ScopedPopupClass(const ScopedPopupClass&) = delete;
  ScopedPopupClass& operator=(const ScopedPopupClass&) = delete;

 private:
  std::string name_;
  std::optional<lavira::PopupMaker> saved_;
};

class PuzzlesHouseTest : public floorchange::FloorChangeTest {
 protected:
  void SetUp() override {
    FloorChangeTest::SetUp();
    lavira::PUZZLES_CONFIG = {};
  }
  void TearDown() override {
    lavira::PUZZLES_CONFIG = {};
    FloorChangeTest::TearDown();
  }

  lavira::S_puzzle* openAtMat() {
    openAt(1, 3250);
    auto found = all<lavira::S_puzzle>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  lavira::S_monopoly* openAtCarpet() {
    openAt(2, 3986.5);
    auto found = all<lavira::S_monopoly>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  // A world point on the object's picture clear of the character bar along the screen's bottom
  // and of the item that lies on the mat.
  static Vec2 tapPoint(const zk::StaticNode* o) {
    const eng::Size s = o->contentSize();
    return o->convertToWorldSpace({s.width * 0.18f, s.height * 0.85f});
  }
  static void tap(Vec2 p, int finger = 0) {
    eng::touches().began(finger, p);
    eng::touches().ended(finger, p);
  }
  static zk::BasePopup* openPopup() {
    auto found = all<zk::BasePopup>([](zk::BasePopup& p) { return p.isOpen(); });
    return found.size() == 1 ? found[0] : nullptr;
  }
  static size_t popupCount() { return all<zk::BasePopup>().size(); }
  // The point a popup gives for one of its targets (a cell, a slot, the board).
  static Vec2 target(zk::BasePopup* p, const std::string& name) {
    auto t = p->popupTarget(name);
    EXPECT_TRUE(t.has_value()) << name;
    return t.value_or(Vec2{});
  }
  // Sounds show in the backend after a step of the clock.
  static bool playing(const std::string& sound) {
    eng::engine().step();
    for (auto& v : zk::soundSystem().silentBackend()->voices())
      if (v.name == sound) return true;
    return false;
  }
};

}  // namespace puzzles

#include "app/lavira/node/popup/PuzzlesPopup.h"

namespace puzzles {

// The picture puzzles opened from the mat by a tap, and pieces dragged by a finger.
class PuzzlesPopupTest : public PuzzlesHouseTest {
 protected:
  using Popup = lavira::PuzzlesPopup;

  // Marks pieces of a puzzle as placed (before the popup is built).
  static void place(int puzzle, std::initializer_list<int> pieces) {
    for (int i : pieces) lavira::PUZZLES_CONFIG[puzzle - 1][i - 1] = true;
  }
  static void complete(int puzzle) {
    for (int i = 1; i <= lavira::kPiecesPerPuzzle; ++i) lavira::PUZZLES_CONFIG[puzzle - 1][i - 1] = true;
  }

  // Opens the house at the mat (once) and the popup by a tap on it; the popup once it is open.
  Popup* openPuzzles() {
    if (!mat_ || !running()) mat_ = openAtMat();
    if (!mat_) return nullptr;
    tap(tapPoint(mat_));
    advance(0.32 + zk::BasePopup::kOpenSeconds + 0.05);
    return current();
  }
  static Popup* current() {
    auto found = all<Popup>([](Popup& p) { return p.isOpen(); });
    return found.size() == 1 ? found[0] : nullptr;
  }
  void closePuzzles(Popup* p) {
    p->quit();
    advance(zk::BasePopup::kCloseSeconds + 0.05);
  }

  // Drags piece `piece` of puzzle `puzzle` out of its bar and releases it with the piece at
  // world point `to`.
  static void dragPiece(Popup* p, int puzzle, int piece, Vec2 to, int finger = 0) {
    const Vec2 from = target(p, "cell:" + std::to_string(puzzle) + ":" + std::to_string(piece));
    eng::touches().began(finger, from);
    eng::touches().moved(finger, from + Vec2{-20, 2});  // across the bar: out of it
    eng::touches().moved(finger, (from + to) * 0.5f);
    eng::touches().moved(finger, to);
    eng::touches().ended(finger, to);
  }
  static void placeByFinger(Popup* p, int puzzle, int piece) {
    dragPiece(p, puzzle, piece, target(p, "slot:" + std::to_string(piece)));
    advance(lavira::PuzzlesMove::kFlySeconds + 0.02);
  }
  static std::vector<int> barIds(Popup* p, int puzzle) {
    return p->popupState()["bars"][std::to_string(puzzle)].get<std::vector<int>>();
  }
  static std::vector<int> placed(Popup* p, int puzzle) {
    return p->popupState()["boards"][std::to_string(puzzle)]["placed"].get<std::vector<int>>();
  }
  // The bars a finger can use: the puzzle numbers of those that take touches.
  static std::vector<int> touchableBars(Popup* p) {
    std::vector<int> out;
    for (auto* b : p->optionBars())
      if (b->takesTouches() && b->isVisible()) out.push_back(b->_id);
    return out;
  }
  static std::vector<int> frontDots(Popup* p) {
    std::vector<int> out;
    for (auto& d : p->_dots)
      if (d->isFront()) out.push_back(d->_index);
    return out;
  }
  // Finishes turns and bar animations.
  static void settleTurn() { advance(Popup::kTurnSeconds + Popup::kTurnRest + 0.05); }

 private:
  lavira::S_puzzle* mat_ = nullptr;
};

}  // namespace puzzles
