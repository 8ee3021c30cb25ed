// Items ("DynamicNode") and characters ("RoleNode") share how they are put somewhere: into a
// container, onto the floor, dropped again at a point, moved to another parent. Each move
// also moves the node's entry in the running list, unless told not to.
#pragma once

#include <optional>

#include "engine/action.h"
#include "zk/scene_object.h"

namespace zk {

// The framework's landing sound when an item is put into a container.
inline constexpr const char* kDropSound = "sfx26100001";

struct PlaceOptions {
  std::optional<eng::Vec2> pos;    // in the container's space; default: where the node is now
  std::optional<int> z;
  std::optional<float> high;       // lands from this far above pos
  std::optional<float> size;       // absolute scale
  std::optional<float> angle;      // degrees
  bool noSnd = false;              // no landing sound
  bool noIgnore = false;           // keep _ignoreDetect as it is
  bool noSave = false;             // leave the saved entry as it was
};

class MovableNode : public SceneObject {
 public:
  explicit MovableNode(EntryPtr info);

  float _angle = 0;
  bool _flipX = false;
  std::weak_ptr<SceneObject> _judgeNode;  // the object that last re-dropped this node
  eng::ActionHandle _moveAct;

  // Into a container (any node: a fixed object, a hand, another item).
  virtual void placeNode(eng::Node* container, const PlaceOptions& options = {});
  // Onto the floor at a floor point (scroll-root units), or at a free floor point.
  virtual void placeFloor(std::optional<eng::Vec2> floorPoint = std::nullopt);
  // Dropped again at a world point: offered to the objects there (not to _judgeNode), else the floor.
  virtual void placeStaticNode(eng::Vec2 world);
  // Moves to another parent keeping its place on screen.
  virtual void changeParent(eng::Node* parent, int z);

  // The node's picture is built from the entry (onRender of fixed objects has no counterpart:
  // movable nodes draw themselves when built).
  virtual void build() {}
  // Called by the drag system.
  virtual void onPickUp() {}
  // As the finger lifts, before the drop is offered to anything (not while touches are locked).
  virtual void onRelease() {}
  virtual void onDropped() {}
  bool isDragging() const { return dragging_; }
  void setDragging(bool d) { dragging_ = d; }

 protected:
  void landFrom(float high);

 private:
  bool dragging_ = false;
};

// Every "D_" kind without a class of its own: picture from imgName, or the kind's folder.
class DynamicNode : public MovableNode {
 public:
  static constexpr const char* kDirtPicture = "common/dirt.png";
  static constexpr const char* kCupWaterPicture = "common/cup/water.png";
  static constexpr int kDirtSteps = 3;

  explicit DynamicNode(EntryPtr info);
  void build() override;

  // Clothes: 1 spread out (hanging or worn), 2 folded; saved as `status`. Anything else is ignored.
  void setNodeStatus(int status);
  bool isClothes() const { return _categoryName == "d_clothes"; }

  // Clothes stacked: a clothes item carries the clothes items among its descendants.
  // 1 + those clothes.
  int getSelfClothNum() const;
  // Put away where nothing is stacked on it (a machine's drum): it and what it carries take no
  // drops. Taken out, what it carries takes drops again.
  void placeToNotStack();
  void takeOutoNotStack();
  bool notStacked() const { return notStack_; }
  // The slot it lies in, in a basket or a drum; saved as `basketIndex` (0: none).
  int _basketIndex = 0;
  void setBasketIndex(int index);

  // Washed clothes show the wet and wrinkle overlays at (half the width, 19.9); saved as `wet`.
  static constexpr const char* kWetPicture = "common/clothes/water.png";
  static constexpr const char* kWrinklePicture = "common/clothes/wrinkle.png";
  void showWetAndWrinkle();
  bool isWet() const { return childByName("_water") != nullptr; }

  // A clothes item released with its top centre within ClothesHolder::kReach of a free holder's
  // clothes point hangs itself there (the nearest one) and is spread out.
  void onRelease() override;
  // The world point at the middle of its top edge.
  eng::Vec2 topCentreWorld() const;

  // Dirt: an item whose entry has a true `dirty` shows dirt. Each dirtyFadeOut fades a third of
  // it; the third takes it off and clears `dirty` from the entry.
  bool isDirty() const { return dirtLeft_ > 0; }
  void dirtyFadeOut();
  // Pets ("d_pet") are washed: the dirt fades out in `seconds` and `dirty` is cleared.
  bool offersCleanBlot() const { return _categoryName == "d_pet"; }
  void cleanBlot(double seconds);
  // Cups ("d_cup") handed a running fixture show water.
  bool offersAppearWater() const { return _categoryName == "d_cup"; }
  void canAppearWater(const eng::Node* fixture);
  bool showsWater() const { return childByName("cupWater") != nullptr; }
  // Food ("d_foodFruit") cooks: ripening(true) shows its cooked picture (the raw one's name with
  // "_cooked" before ".png") and keeps `ripe` in its entry, so it is built cooked again.
  bool offersRipening() const { return _categoryName == "d_foodFruit"; }
  void ripening(bool ripe);
  bool isRipe() const { return ripe_; }
  static std::string cookedPicture(const std::string& raw);
  // One bob in water or a wash, `place` being the item's place among its holder's children
  // (from 1): odd places sway left first, even ones right; kept in _moveAct; washes off a third
  // of any dirt.
  void floatOnce(int place);
  bool _isFloat = false;  // bobs in the wash basin's bowl

 private:
  void clearDirt(double seconds);
  bool hangOnNearestHolder();
  int dirtLeft_ = 0;
  bool notStack_ = false;
  std::string rawPicture_;
  bool ripe_ = false;
};

}  // namespace zk
