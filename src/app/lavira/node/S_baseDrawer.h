// S_baseDrawer: a sliding drawer of the kitchen counters. The object is the drawer body, a child
// of its counter; a door front on the counter moves with it, a cover on the counter never moves,
// and an invisible mask over the body's area catches taps and drops. A tap on the front pulls
// body and front out by `_openOffset`, a tap on the pulled-out body pushes them back. While
// open, items jump over the front into the body, clamped into `_limitArea` and shrunk to
// `_insideSize`; what the drawer does not take goes to its counter (open) or the floor (shut).
// docs/kitchen.md.
#pragma once

#include <memory>
#include <optional>

#include "app/lavira/node/S_normal.h"
#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_baseDrawer : public zk::StaticNode {
 public:
  static constexpr double kSlideSeconds = 0.4;
  static constexpr double kJumpSeconds = 0.2;
  static constexpr float kJumpHeight = 5;
  static constexpr float kLandHigh = 5;
  static constexpr float kCleanToolRaise = 15;
  static constexpr int kJumpZ = 10;  // above cover and front, on the counter

  struct Area {
    float minX, maxX, minY, maxY;
  };

  explicit S_baseDrawer(zk::EntryPtr info);

  bool _isOpen = true;
  bool _isMove = false;
  float _openOffset = 40;
  Area _limitArea{10, 166, 10, 65};
  eng::Size _limitRect{115, 80};
  float _insideSize = 1;

  eng::Sprite::Ptr _door;   // the front, on the counter
  eng::Sprite::Ptr _cover;  // on the counter, never moves
  S_normal::Ptr _mask;      // taps and drops, on the counter over the body's area

  void onRender() override;
  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode*) override {}
  void onEnterTransitionFinish() override {}
  void onExitTransitionStart() override;
  zk::Json sceneState() const override;

  void loadMask();
  void drawerEvent();
  void openDrawer();
  void closeDrawer();
  // The jump of an item taken in, points in the body's space.
  void jumpInside(zk::SceneObject* node, eng::Vec2 start, eng::Vec2 end, S_baseDrawer* target);
  // Depth of an item inside: lower in the drawer is in front.
  int getZorder(const zk::SceneObject* node, eng::Vec2 point) const;

  // The counter the drawer stands in, or null.
  zk::StaticNode* counter() const;

 protected:
  // One class's numbers.
  struct Table {
    const char* category;
    bool open;
    float openOffset;
    Area limitArea;
    eng::Size limitRect;
    float insideSize;
  };
  S_baseDrawer(zk::EntryPtr info, const Table& table);

  struct Pieces {
    eng::Size body;
    const char* bodyPicture;
    eng::Vec2 bodyAt;
    const char* coverPicture;
    eng::Vec2 coverAt;
    const char* doorPicture;
    eng::Vec2 doorAnchor;
    std::optional<float> doorY;  // the front's y on the counter; the entry's y when absent
  };
  // The class's pieces; the bare base draws as a kitchen drawer.
  virtual Pieces pieces() const;
  void buildPieces(const Pieces& pieces);
  // The drop with a landing area (the dishwasher widens it for one drop).
  zk::DropAnswer judge(zk::SceneObject* node, const Area& area);
  // What the drawer does not take: the counter's, or the floor when there is none.
  zk::DropAnswer handToCounter(zk::SceneObject* node);

  virtual void openEff();
  virtual void closeEff();
  virtual void openStartEvent() {}
  virtual void openOverEvent() {}
  virtual void closeStartEvent() {}
  virtual void closeOverEvent() {}

  const char* who() const { return kind().empty() ? "S_baseDrawer" : kind().c_str(); }

 private:
  void slide(float dy, bool opening);
};

}  // namespace lavira
