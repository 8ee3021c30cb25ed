// Items that hang on the house's hooks and stands. Chilies ("D_foodFruit"), handbags and
// umbrellas let go over a slot rack that is for their kind hang themselves on it (SlotRack);
// when no rack takes them they land like any drop. The umbrella folds and opens; the towel
// changes to its hanging form on the rail.
#pragma once

#include <string>

#include "zk/movable_node.h"

namespace lavira {

// An item that offers itself to the slot racks under its drop point as the finger lifts.
class D_hangable : public zk::DynamicNode {
 public:
  explicit D_hangable(zk::EntryPtr info) : DynamicNode(std::move(info)) {}
  void onRelease() override;
};

class D_foodFruit : public D_hangable {
 public:
  explicit D_foodFruit(zk::EntryPtr info) : D_hangable(std::move(info)) {}
};

class D_handbag : public D_hangable {
 public:
  explicit D_handbag(zk::EntryPtr info) : D_hangable(std::move(info)) {}
};

class D_umbrella : public D_hangable {
 public:
  static constexpr const char* kFolder = "dynamic/umbrella/";

  explicit D_umbrella(zk::EntryPtr info);
  void build() override;
  // 1 folds it, 2 opens it; saved as `status`.
  void setNodeStatus(int status);
  bool isOpen() const { return _status == 2; }
  std::string picture() const;
};

class D_towel : public zk::DynamicNode {
 public:
  static constexpr const char* kFolder = "dynamic/towel/";
  static constexpr eng::Vec2 kHangAnchor{0.5f, 1};

  explicit D_towel(zk::EntryPtr info);
  // The towel on a rail: hanging picture from its top centre, `_status` 1; all saved.
  void changeToHang();
};

}  // namespace lavira
