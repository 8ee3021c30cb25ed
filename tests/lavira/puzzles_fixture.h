// The house opened around the puzzle mat (ground floor) or the board-game carpet (upper floor),
// with taps and drags made by real fingers on the virtual clock.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/lavira/layer/popup_classes.h"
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
    if (const auto* old = lavira::popupClasses().find(name_)) saved_ = *old;
    if (maker) lavira::popupClasses().add(name_, std::move(maker));
    else lavira::popupClasses().remove(name_);
  }
  ~ScopedPopupClass() {
    if (saved_) lavira::popupClasses().add(name_, *saved_);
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
};

}  // namespace puzzles
