/*
 * Lays characters asleep on two places and hands other items to the surface zones. Each place has
 * a value in _isPlaceRole, and the character on it carries the matching _sleepTag, index plus one,
 * so that roleTouchBegan knows which place to free. Places filled by a drop and freed by a touch
 * go through changeStatus, which also writes the pair into the entry. On loading, initData
 * rebuilds values and tags from where the saved characters lie.
 */
#include "app/lavira/node/S_kid_bed.h"

#include "zk/role_node.h"

namespace lavira {

namespace {

struct Cover {
  const char* picture;
  eng::Vec2 at;
};
constexpr Cover kCovers[] = {
    {"floor2/static/bed/kid/mask1.png", {42.2f, 244.3f}}, {"floor2/static/bed/kid/mask2.png", {252.7f, 241.1f}},
    {"floor2/static/bed/kid/mask3.png", {494.7f, 168.1f}}, {"floor2/static/bed/kid/mask4.png", {752.7f, 240.6f}},
    {"floor2/static/bed/kid/mask5.png", {126.9f, 42.0f}},  {"floor2/static/bed/kid/mask5.png", {618.1f, 41.8f}},
};
constexpr int kCoverZ = 999;

surface::Top zone(surface::Rect rect, std::function<bool(const surface::Drop&)> serves) {
  return {.rect = rect, .serves = std::move(serves)};
}

surface::Surface bed() {
  surface::Surface s;
  s.measure = surface::Measure::World;
  s.offersRoles = true;
  s.limits.never = {"d_plant_pot2", "d_plant_pot3"};
  s.place.high = 5;
  // The order matters, as the tests overlap: a drop at (200, 230) with a height under 130 passes
  // both the first and the fourth, and the upper place comes first. A drop at (500, 300) fails the
  // first on x and goes to the middle shelf.
  s.tops = {
      zone({.left = 30, .right = 420, .bottom = 245, .top = 335},
           [](const surface::Drop& d) { return d.p.y > 220 && d.p.x > 30 && d.p.x < 440; }),
      zone({.left = 400, .right = 560, .bottom = 310, .top = 330},
           [](const surface::Drop& d) { return d.p.y > 280 && d.p.x > 440 && d.p.x < 560; }),
      zone({.left = 570, .right = 910, .bottom = 245, .top = 335},
           [](const surface::Drop& d) { return d.p.y > 220 && d.p.x > 560 && d.p.x < 970; }),
      zone({.left = 70, .right = 440, .bottom = 80, .top = 105},
           [](const surface::Drop& d) { return d.p.y > 70 && d.p.x > 90 && d.p.x < 440 && d.h < 130; }),
      zone({.left = 570, .right = 910, .bottom = 80, .top = 110},
           [](const surface::Drop& d) { return d.p.y > 70 && d.p.x > 560 && d.p.x < 940 && d.h < 130; }),
  };
  // The middle shelf: the lower an item stands, the further in front.
  s.tops[1].z = [](eng::Vec2 bottom, eng::Vec2) { return 1500 - static_cast<int>(std::lround(bottom.y)); };
  s.rest = surface::Rest::refuse();
  return s;
}

}  // namespace

// The offset is added to the place's point: "lvFather" has its centre at (215 + 76, 357 + 10) =
// (291, 367) on the left and at (784, 392) on the right. Kinds not listed get the last line.
S_kid_bed::Sleeper S_kid_bed::sleeperOf(const std::string& c) {
  if (c == "adult") return {0.65f, {0, 10}, {2, 10}};
  if (c == "child") return {0.81f, {-15, 10}, {-15, 10}};
  if (c == "robot") return {0.81f, {36, 10}, {36, 10}};
  if (c == "lvFather") return {0.75f, {76, 10}, {69, 35}};
  if (c == "lvMother") return {0.81f, {66, 10}, {66, 10}};
  if (c == "capsule") return {0.65f, {-20, 10}, {-20, 10}};
  if (c == "baby") return {0.81f, {-40, -15}, {-50, -10}};
  return {0.81f, {-20, 0}, {0, 0}};
}

S_kid_bed::S_kid_bed(zk::EntryPtr info) : SurfaceNode(std::move(info), bed()) {
  _categoryName = "s_kid_bed";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_kid_bed::onRender() {
  SurfaceNode::onRender();
  // Emptied first, so that another render does not leave old covers in the list.
  _cabMask.clear();
  for (size_t i = 0; i < std::size(kCovers); ++i) {
    auto cover = eng::Sprite::create(kCovers[i].picture);
    cover->setPosition(kCovers[i].at);
    addChild(cover, kCoverZ);
    // Indexes 4 and 5, the two that share mask5.png, are the drawer covers.
    if (i >= 4) _cabMask.push_back(cover);
  }
}

void S_kid_bed::initData() {
  SurfaceNode::initData();
  // Characters saved on the bed lie asleep on their place again.
  for (zk::RoleNode* role : surface::rolesIn(*this)) {
    // Scaled from the character's own _size, as roleTouchBegan restores exactly that size.
    role->setScale(sleeperOf(role->_categoryName).factor * role->_size);
    role->_angle = kSleepAngle;
    role->setRotation(kSleepAngle);
    // The side comes from the position, not from the saved pair: x 291 gives the left place, x 665
    // the right.
    const int index = role->position().x < 500 ? 0 : 1;
    role->_sleepTag = index + 1;
    // Set directly, so loading does not write to the entry.
    _isPlaceRole[index] = kTaken;
    role->play_sleep();
  }
}

void S_kid_bed::changeStatus(int index, int isPlaceRole) {
  if (index < 0 || index > 1) return;
  _isPlaceRole[index] = isPlaceRole;
  // Both values are written each time; with only the left place taken the pair is [2, 1]. Without
  // an entry the change stays in memory.
  if (_myInfo) _myInfo->params.set("isPlaceRole", zk::Json::array({_isPlaceRole[0], _isPlaceRole[1]}));
}

void S_kid_bed::partNodeFall(zk::RoleNode* role) {
  role->play_sleep();
  role->roleNodeFall();
}

zk::DropAnswer S_kid_bed::putOnPlace(zk::RoleNode* role, int index) {
  partNodeFall(role);
  const Sleeper s = sleeperOf(role->_categoryName);
  const eng::Vec2 centre = (index == 0 ? kLeftPlace : kRightPlace) + (index == 0 ? s.left : s.right);
  // Value and tag must agree: a tag left at 0 would keep the place taken after the character gets
  // up.
  changeStatus(index, kTaken);
  role->_sleepTag = index + 1;
  surface::placeOnTop(*this, role, centre,
                      {.size = s.factor, .angle = kSleepAngle, .fromCentre = true,
                       .z = [](eng::Vec2, eng::Vec2) { return kRoleZ; }});
  return zk::DropAnswer::Taken;
}

zk::DropAnswer S_kid_bed::putLeftBed(zk::RoleNode* role, eng::Vec2) { return putOnPlace(role, 0); }
zk::DropAnswer S_kid_bed::putRightBed(zk::RoleNode* role, eng::Vec2) { return putOnPlace(role, 1); }

zk::DropAnswer S_kid_bed::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  if (!role) return SurfaceNode::staticJudgeNode(node);
  const surface::Drop d = surface::measure(*this, _surface, node);
  // The taller the character, the lower it may be dropped: with h 200 the drop point must be above
  // 60, with h 100 above 110.
  const bool high = d.p.y > kPlaceMinY - d.h / 2;
  // The drop's x alone picks the side, and exactly 480 belongs to the right. When that side is
  // taken the character is refused, not moved to the other place.
  if (high && _isPlaceRole[0] == kFree && d.p.x > kLeftFrom && d.p.x < kMiddleX) return putLeftBed(role, d.p);
  if (high && _isPlaceRole[1] == kFree && d.p.x >= kMiddleX && d.p.x < kRightUntil) return putRightBed(role, d.p);
  return zk::DropAnswer::Refused;
}

void S_kid_bed::roleTouchBegan(zk::RoleNode* role) {
  if (!role) return;
  // Up from lying: where its feet were, upright at its own size.
  const eng::Size cs = role->contentSize();
  role->setPosition(role->position() + eng::Vec2{-cs.height / 2, -cs.width / 4});
  role->_angle = 0;
  role->setRotation(0);
  role->setScale(role->_size);
  role->setIgnoreDetect(false);
  role->recovery();
  // Only a character with a tag frees a place. Clearing the tag below keeps a later touch from
  // freeing a place someone else has since taken.
  if (role->_sleepTag == 1 || role->_sleepTag == 2) changeStatus(role->_sleepTag - 1, kFree);
  role->_sleepTag = 0;
}

zk::Json S_kid_bed::sceneState() const { return {{"isPlaceRole", {_isPlaceRole[0], _isPlaceRole[1]}}}; }

ZK_REGISTER_KIND(S_kid_bed);

}  // namespace lavira
