// S_drawBorad: the easel in the study (ground floor). A tap, gated and pressed like the puzzle
// mat, opens the drawing board (the main layer's loadDrawPopup); it takes no drops and does not
// glow. Its paper, S_drawPaper, opens the board the same way.
#pragma once

#include "app/lavira/node/MiniGameEntry.h"

namespace lavira {

class S_drawBorad : public MiniGameEntry {
 public:
  static constexpr const char* TAG = "S_drawBorad";
  static constexpr const char* kPicture = "floor1/static/draw/board.png";

  explicit S_drawBorad(zk::EntryPtr info);

 protected:
  std::shared_ptr<zk::BasePopup> launch(Main& layer) override;
};

}  // namespace lavira
