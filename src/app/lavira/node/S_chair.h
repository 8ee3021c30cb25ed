// S_chair: the makeup chair of the upper floor's bedroom. One standing character sits on it;
// small items lie on its seat when nobody sits there. Tags 1 to 3 (the tag's picture; 2 and 3
// are smaller and cast a shadow).
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_chair : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_chair";
  static constexpr const char* kFolder = "floor2/static/chair/";
  static constexpr const char* kShadow = "floor2/static/chair/shadow.png";
  static constexpr eng::Vec2 kSeat{49, 83};
  static constexpr float kMaxItemWidth = 200;  // under it
  static constexpr float kMaxHeight = 150;     // taller nodes inside the chair: a free floor point

  explicit S_chair(zk::EntryPtr info);

  // _status: 0 nobody seated, 1 a character seated.

  void onRender() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // {"status": 0 or 1}
  zk::Json sceneState() const override { return {{"status", _status}}; }

 private:
  bool hasHeldChild() const;
  void registerSitter(zk::RoleNode* role);
};

}  // namespace lavira
