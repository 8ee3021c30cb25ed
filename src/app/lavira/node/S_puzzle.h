// S_puzzle: the puzzle mat on the ground floor. It glows, takes no drops, and a tap opens the
// picture puzzles (the main layer's loadPuzzlesPopup).
#pragma once

#include "app/lavira/node/MiniGameEntry.h"

namespace lavira {

class S_puzzle : public MiniGameEntry {
 public:
  static constexpr const char* TAG = "S_puzzle";
  static constexpr const char* kPicture = "floor1/static/puzzle/1.png";
  static constexpr const char* kGlowPicture = "floor1/static/puzzle/4.png";
  static constexpr eng::Vec2 kGlowAt{101.7f, 48.8f};

  explicit S_puzzle(zk::EntryPtr info);

  void loadOther() override;
  // The mat's status goes back into its entry.
  void onExitTransitionStart() override;

 protected:
  std::shared_ptr<zk::BasePopup> launch(Main& layer) override;
};

}  // namespace lavira
