// S_stairs: the staircase between the floors, character holder 50. Tag 1 is the ground floor's
// flight (its four steps hold small items), tag 2 the upper floor's landing in the doorway (its
// floor holds items). A character dropped on it is carried to the other floor: on the ground
// floor it climbs the flight first; the other floor's stairs then walk it off onto the floor.
// One character at a time; a baby stays on the stairs and keeps the others off.
// docs/house.md, "Floor change".
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/lavira/node/FloorChange.h"

namespace lavira {

class S_stairs : public FloorChangeHolder {
 public:
  static constexpr const char* TAG = "S_stairs";
  static constexpr int kHolder = 50;

  static constexpr eng::Size kSizeFlight{208.5f, 315};
  static constexpr eng::Size kSizeLanding{482, 634};
  // Where a dropped character is put, local to the stairs.
  static constexpr eng::Vec2 kStartFlight{94.8f, -10};
  static constexpr eng::Vec2 kStartLanding{280, 140};
  // Where a carried character starts on the other floor (the mark), local to that floor's stairs.
  static constexpr eng::Vec2 kMarkUp{120, 20};  // the landing's start point less the climb out of the stairwell
  static constexpr int kMarkUpZ = -200;         // behind the landing's floor and step
  static constexpr eng::Vec2 kMarkDown{-55.2f, 261};  // the top of the flight
  // Characters count as dropped on the stairs this far beyond their left and bottom edges.
  static constexpr float kRoleMargin = 40;

  static constexpr double kScrollDelayFlight = 0.8;
  static constexpr double kScrollDelayLanding = 0.3;
  static constexpr double kMarkDelay = 1;
  static constexpr double kArrivalDelay = 0.8;
  static constexpr double kJumpSeconds = 0.2;
  static constexpr float kJumpHeight = 8;
  static constexpr std::array<eng::Vec2, 8> kClimb{{{-15, 40}, {-15, 43}, {-15, 40}, {-15, 34},
                                                     {-15, 30}, {-15, 28}, {-15, 28}, {-15, 28}}};
  static constexpr std::array<eng::Vec2, 8> kDescend{{{15, -28}, {15, -28}, {20, -28}, {20, -30},
                                                       {20, -34}, {20, -40}, {20, -43}, {20, -40}}};
  static constexpr eng::Vec2 kRiseStep{40, 30};  // four of them out of the stairwell onto the landing
  static constexpr const char* kFlightSound = "sfx26116029";
  static constexpr const char* kLandingSound = "sfx26116030";
  static constexpr const char* kAnalytics = "recordlvkatur082";

  explicit S_stairs(zk::EntryPtr info);

  void loadOther() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void onExitTransitionStart() override;
  // The node's box, reaching kRoleMargin beyond its left and bottom edges.
  eng::Rect getInteractiveBox() const override;
  // {"busy": true while it carries something}
  zk::Json sceneState() const override;

  void roleChangeFloor(int index);  // the mark, kMarkDelay after the call
  void thingFall(zk::RoleNode* role);
  void climbStairs(zk::RoleNode* role);
  void arriveFloor();
  void arriveFloor1(zk::RoleNode* role);
  void arriveFloor2(zk::RoleNode* role);
  // The depth rule: the lower a node stands on the stairs (pos, in their space), the further in front.
  void adjustZorder(zk::SceneObject* node, eng::Vec2 pos) const;
  void loadUpdateMove(std::function<void()> fn);
  void closeUpdateMove();
  // Puts the character on the floor just in front of the foot of the stairs.
  void forcePlaceFloor(zk::RoleNode* role);
  // Item rules by tag, given the item's width and drop point: the point it is put at, or none.
  std::optional<eng::Vec2> dynamicNodeJudge1(float w, eng::Vec2 d) const;
  std::optional<eng::Vec2> dynamicNodeJudge2(float w, eng::Vec2 d) const;
  bool getHaveRole() const;
  eng::Vec2 startPos() const { return _tag == 2 ? kStartLanding : kStartFlight; }

  std::weak_ptr<zk::RoleNode> _nowRole;  // the character being carried to the other floor

 protected:
  Mark markFor(int index) const override;
  void scrollEnded(int index) override;

 private:
  void loadTag1();
  void loadTag2();
  void addPicture(const char* path, int z, std::optional<eng::Vec2> at, std::optional<eng::Vec2> anchor = std::nullopt,
                  bool breathes = false);
  std::vector<std::shared_ptr<zk::RoleNode>> roleChildren() const;
  bool arriving() const;
  // The stairs' own point in the scroll root's space (their _position when they stand on the floor).
  eng::Vec2 floorPosition() const;
  void walkOff(const std::shared_ptr<zk::RoleNode>& role, float dropMin, float dropMax);
};

}  // namespace lavira
