// S_drawPaper: the sheet on the easel. It shows the stored drawing, fitted into its own
// picture's size, when there is one (again each time the board writes it), and a tap opens the
// drawing board like a tap on the easel. It takes no drops.
#pragma once

#include <optional>

#include "app/lavira/node/MiniGameEntry.h"

namespace lavira {

class S_drawPaper : public MiniGameEntry {
 public:
  static constexpr const char* TAG = "S_drawPaper";
  static constexpr const char* kPicture = "floor1/static/draw/paper.png";
  static constexpr int kDrawingZ = 1;

  explicit S_drawPaper(zk::EntryPtr info);

  eng::Sprite::Ptr _drawing;  // the stored drawing on the paper, or null

  void loadOther() override;
  // Shows the stored drawing as it is on disk now (or the bare paper when there is none).
  void refresh();
  // Every paper under `root`.
  static void refreshAll(eng::Node* root);

  // {drawing}: the stored drawing's number it shows, or null.
  zk::Json sceneState() const override;

 protected:
  std::shared_ptr<zk::BasePopup> launch(Main& layer) override;

 private:
  std::optional<int> showing_;
};

}  // namespace lavira
