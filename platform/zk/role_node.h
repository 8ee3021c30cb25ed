// Characters. A character is a small puppet of body parts: body, two hands that hold items,
// head and legs. Poses are shown by moving the parts, so each is visible in a screenshot.
#pragma once

#include <array>
#include <vector>

#include "zk/movable_node.h"

namespace zk {

class RoleNode;

// One body part. Parts 1 and 2 of _partNode (0-based) are the hands.
class RolePart : public eng::Sprite {
 public:
  std::string _categoryName;  // "body", "hand", "head", "leg"
  RoleNode* getRole() const;
  // Puts what this part holds onto the floor.
  void placeNodeToFloor();
};

class RoleNode : public MovableNode {
 public:
  static constexpr std::array<const char*, 6> kBodyKinds = {"adult", "child", "baby", "capsule", "lvFather", "lvMother"};
  static bool isBodyKind(const std::string& k);
  // A new character of a body kind, with its own entry (not saved yet).
  static std::shared_ptr<RoleNode> make(const std::string& bodyKind);

  explicit RoleNode(EntryPtr info);
  void build() override;

  std::vector<std::shared_ptr<RolePart>> _partNode;  // body, left hand, right hand, head, left leg, right leg
  std::string bodyKind() const { return _categoryName; }
  bool isBaby() const { return _categoryName == "baby"; }

  // Poses. `_status` follows them: 1 standing (also walking), 2 sitting, 3 lying, 4 sleeping,
  // 5 bathing.
  static constexpr int kStanding = 1, kSitting = 2, kLying = 3, kSleeping = 4, kBathing = 5;
  // Sitting pose; returns the height of the seat above the character's bottom at its _size.
  float sitAction();
  float lieAction();  // lying pose; returns the y correction of the lying body
  void play_sleep();
  void recovery();    // stand up: every part, the legs too, at its standing place, rotation 0
  void walkAction(bool fast = false, bool turn = false);
  void stopwalkAction(const void* unused = nullptr, bool turn = false);
  void showHair();
  enum class Pose { Stand, Sit, Lie, Sleep, Walk, Bathe };
  Pose pose() const { return pose_; }
  // "stand", "sit", "lie", "sleep", "walk", "bathe": the pose as the dump shows it.
  std::string poseName() const;
  // Sitting in bath water: legs under the water line.
  void batheAction();

  // 1 or 4 (the bath outfit 39), 2 or 3 (outfit 40): the entry's `sex`, else lvMother 1, others
  // 2. A `sex` outside 1-4 is reported once and the default used.
  int getRoleSex() const;
  int _sleepTag = 0;    // the kids' bed place it sleeps on: 1 left, 2 right, 0 none
  int _sleepIndex = 0;  // the parents' bed slot it sleeps in: 1, 2, 0 none
  // Hair parts a holder may hide (the puppets have none).
  std::vector<std::shared_ptr<eng::Sprite>> _hairs;
  bool _isSpecialRole = false;  // entry `isSpecialRole`: keeps its own clothes
  // The clothes the character wears: an item "D_clothes" on the character itself (held items are
  // in the hands), saved as its child without a hand.
  DynamicNode* getClothesNode() const;
  void setClothesNode(DynamicNode* clothes);
  // Hops down to a floor point (scroll-root units); its entry goes there at once.
  void downAction(eng::Vec2 floorPoint);
  // Hair for the present clothes (the puppet's head: shown).
  void roleInitHair();
  // The character's own change sparkle: sound, two sparkles at its centre, a pop.
  void loadChangeParticle();

  // What the hands hold falls to the floor.
  void roleNodeFall();
  void setIgnoreDetect(bool ignore = true);
  // An item dropped on the character goes into a free hand; refused when both are full.
  DropAnswer holdNode(DynamicNode* item);
  std::vector<DynamicNode*> heldItems() const;
  RolePart* hand(int i) const { return i >= 0 && i < 2 && _partNode.size() > size_t(i + 1) ? _partNode[i + 1].get() : nullptr; }

  // Sizes and centres an item held in a hand.
  void fitHeld(DynamicNode* item);
  eng::Node* childContainer(const LayoutEntry& child) override;
  // A character shows where one of its body parts does.
  bool showsAt(eng::Vec2 world) const override;
  void updateNodeData() override;

 private:
  void layoutParts();
  void setPose(Pose p);
  Pose pose_ = Pose::Stand;
  eng::ActionHandle walk_;
  std::weak_ptr<DynamicNode> clothes_;
};

}  // namespace zk
