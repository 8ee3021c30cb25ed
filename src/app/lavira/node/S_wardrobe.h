// S_wardrobe: the open wardrobe with a shelf in the children's room. Items go on the shelf;
// characters and large nodes dropped high on it are set down on the floor. It owns the cover
// picture that its drawer slides behind.
#pragma once

#include "app/lavira/node/Surface.h"
#include "engine/node.h"

namespace lavira {

class S_wardrobe : public surface::SurfaceNode {
 public:
  static constexpr const char* kPicture = "floor2/static/wardrobe/master.png";
  static constexpr const char* kMask = "floor2/static/wardrobe/mask.png";
  static constexpr float kMinDropY = 50, kRightMargin = 10;
  static constexpr float kMaxItemWidth = 300, kMaxItemHeight = 350;
  static constexpr float kLeft = 20, kMinY = 95, kMaxY = 110;
  static constexpr int kTopZ = 999;

  explicit S_wardrobe(zk::EntryPtr info);

  eng::Node::Ptr _mask;  // the drawer's cover picture

  void onRender() override;
};

}  // namespace lavira
