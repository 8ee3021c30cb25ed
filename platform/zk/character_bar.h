// The host's character bar: one icon per body kind (RoleNode::kBodyKinds, in that order) along
// the bottom of the screen, on the main layer above the floor and below the drag layer and the
// popups. Pressing an icon and moving the finger a few points brings out a new character of that
// kind, which the drag system then carries with the same finger; when it has landed it is saved
// into the floor's running list. iconQuit() slides the bar off the bottom of the screen and it
// takes no touches until iconBack(). The main layer keeps it as _fixedNode.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/touch.h"

namespace zk {

class MultistoreyMainLayer;
class RoleNode;

class CharacterBar : public eng::Node {
 public:
  using Ptr = std::shared_ptr<CharacterBar>;

  static constexpr int kZOrder = 30;         // main layer: floor 0, drag layer 40, popups 50
  static constexpr float kHeight = 100;      // the strip, from the bottom of the screen
  static constexpr float kSlot = 96;         // room of one icon
  static constexpr float kIconBox = 80;      // an icon's picture is fitted into this square
  static constexpr float kDragStart = 8;     // finger travel that brings a character out
  static constexpr double kSlideSeconds = 0.3;
  static std::string iconPicture(const std::string& kind) { return "common/roleBar/" + kind + ".png"; }

  // Makes the bar, puts it on the layer at kZOrder and into layer._fixedNode (replacing an
  // earlier bar). Touches are taken at once, subject to the layer's _noTouch.
  static Ptr attach(MultistoreyMainLayer& layer);

  void iconQuit();
  void iconBack();
  bool isAway() const { return away_; }

  // World centre of a kind's icon (script selectors "bar:adult"); nullopt for an unknown kind.
  std::optional<eng::Vec2> iconCentre(const std::string& kind) const;
  const std::vector<std::string>& kinds() const { return kinds_; }
  // The strip that takes touches, world.
  eng::Rect stripBox() const;

 private:
  struct Press {
    std::string kind;  // empty: the strip, not an icon
    eng::Vec2 start;
    std::weak_ptr<RoleNode> role;  // the character it brought out
  };
  void build();
  bool began(eng::Touch& t);
  void moved(eng::Touch& t);
  void ended(eng::Touch& t);
  void bringOut(Press& press, eng::Touch& t);
  void setPressed(const std::string& kind, bool pressed);
  MultistoreyMainLayer* layer() const;

  std::vector<std::string> kinds_;
  std::vector<eng::Sprite::Ptr> icons_;
  std::vector<float> iconScales_;
  eng::Node::Ptr strip_;
  std::map<int, Press> presses_;
  bool away_ = false;
};

}  // namespace zk
