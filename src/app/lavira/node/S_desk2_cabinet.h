// S_desk2_cabinet: a cupboard of the small counter. Items shrink to 0.9 of their size inside it;
// what does not fit is the counter's to judge.
#pragma once

#include "app/lavira/node/Cupboard.h"

namespace lavira {

class S_desk2_cabinet : public Cupboard {
 public:
  static constexpr const char* TAG = "S_desk2_cabinet";
  static constexpr const char* kPicture = "floor1/static/desk/2/2.png";
  static constexpr float kWidth = 75, kHeight = 80;

  explicit S_desk2_cabinet(zk::EntryPtr info);

  bool _flipX = false;
  float _insideSize = 0.9f;

  void onRender() override;
  // Shrinks what it holds again (from the items' own size: never compounding).
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // Sets a node on the floor in front of the counter.
  void nodeToFloor(zk::SceneObject* node);
};

}  // namespace lavira
