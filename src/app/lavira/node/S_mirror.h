// The two mirrors of the upper floor: S_mirror above the wash basin and S_mirror2 on the makeup
// table. Each shows its frame, glass and highlight and holds a clipping node shaped like its
// glass with an empty render texture inside, where a picture of a character can be drawn.
// The bathroom mirror draws one on request (createCharacterHead); nothing calls it yet.
#pragma once

#include "engine/clipping_node.h"
#include "engine/math.h"
#include "engine/render_texture.h"
#include "zk/static_node.h"

namespace lavira {

// What the two mirrors share: the clip on a stencil picture and the texture inside it.
class MirrorBase : public zk::StaticNode {
 public:
  struct Glass {
    const char* stencil;  // picture, anchor (0, 0)
    eng::Vec2 stencilAt;
    int width, height;  // texture pixels
    eng::Vec2 textureAt;
    int textureZ;
    float textureScale;
  };
  MirrorBase(zk::EntryPtr info, const Glass& glass);

  void loadClip();
  void loadScreenShow();
  zk::Json sceneState() const override { return {{"snapshot", _hasSnapshot}}; }

  eng::ClippingNode::Ptr _clip;
  eng::RenderTexture::Ptr _renderTexture;
  bool _hasSnapshot = false;  // a picture has been drawn into the texture

 protected:
  Glass glass_;
};

// A picture at a point of the mirror, at z, with an opacity (0-255).
void addMirrorPicture(eng::Node* to, const char* path, eng::Vec2 at, int z, int opacity = 255);

class S_mirror : public MirrorBase {
 public:
  static constexpr const char* kPicture = "floor2/static/mirror/master.png";
  static constexpr const char* kGlass = "floor2/static/mirror/glass.png";
  static constexpr const char* kLight = "floor2/static/mirror/light.png";
  static constexpr eng::Vec2 kStandAt{205, 10};

  explicit S_mirror(zk::EntryPtr info);
  void loadOther() override;
  // One picture of the main layer's _roleNode2 standing, drawn into a new texture; the
  // character then goes to `pos` (the caller's place for it).
  void createCharacterHead(eng::Vec2 pos);
};

}  // namespace lavira
