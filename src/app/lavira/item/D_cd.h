// D_cd: a disc for the advertising screen. It carries a programme (`tvStatus`, else its tag);
// in the TV cabinet's drawer it shows its look inside a player, loose its own picture.
#pragma once

#include "zk/movable_node.h"

namespace lavira {

class D_cd : public zk::DynamicNode {
 public:
  static constexpr const char* kFolder = "dynamic/cd/";
  static constexpr const char* kPlayerFolder = "dynamic/cd/player/";

  explicit D_cd(zk::EntryPtr info);

  // The player look; `loose` the disc's own picture again.
  void changeType(bool loose = false);
  bool inPlayerLook() const { return playerLook_; }

  int _tvStatus = 1;

 private:
  bool playerLook_ = false;
};

}  // namespace lavira
