// S_baseCarton: a dispenser whose tissues stick out of it. Picking a tissue up pulls it out:
// the kind is told through drawPaper and counts the pull with updatePaperNum.
#pragma once

#include "zk/static_node.h"

namespace lavira {

class S_baseCarton : public zk::StaticNode {
 public:
  explicit S_baseCarton(zk::EntryPtr info);

  int _paperNum = 0;  // tissues pulled since the carton was built

  void nodeTouchBegan(zk::DynamicNode* node) override;
  // A tissue has just been pulled out (it is now in the finger).
  virtual void drawPaper(zk::SceneObject* paper) {}
  void updatePaperNum() { ++_paperNum; }
};

}  // namespace lavira
