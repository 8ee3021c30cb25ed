// S_monopoly: the board-game carpet on the upper floor, with two playing pieces on it. It glows,
// takes no drops, and a tap presses it and calls the main layer's loadMonopolyPopup.
#pragma once

#include "app/lavira/node/MiniGameEntry.h"

namespace lavira {

class S_monopoly : public MiniGameEntry {
 public:
  static constexpr const char* TAG = "S_monopoly";
  static constexpr const char* kPicture = "floor2/static/monolopy/carpet.png";
  static constexpr const char* kGlowPicture = "floor2/static/monolopy/light.png";
  static constexpr const char* kPiece1 = "floor2/static/monolopy/chess1.png";
  static constexpr const char* kPiece2 = "floor2/static/monolopy/chess2.png";
  static constexpr eng::Vec2 kPiece1At{255.9f, 53.1f};
  static constexpr eng::Vec2 kPiece2At{117.9f, 79.6f};

  explicit S_monopoly(zk::EntryPtr info);

  void loadOther() override;

 protected:
  std::shared_ptr<zk::BasePopup> launch(Main& layer) override;
};

}  // namespace lavira
