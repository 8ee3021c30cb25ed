/*
 * Shows a row of icons and turns a press on one into a new character under the same finger.
 * began() records a Press by touch id; once the finger has travelled far enough, moved() calls
 * bringOut(), which puts the character on the floor and hands it to the layer's drag system. From
 * then on moved() and ended() pass the touch on to that system, and ended() saves a character that
 * no list holds yet.
 */
#include "zk/character_bar.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/shapes.h"
#include "zk/globals.h"
#include "zk/layout.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"
#include "zk/tool.h"

namespace zk {

namespace {
// Looks through the lists of each scene and floor, so an entry already kept on another floor
// counts too.
bool inAnyList(const LayoutEntry* e) {
  for (auto& [scene, floors] : TOLVEN_NOW_UI_CONFIGS.all())
    for (auto& [floor, list] : floors)
      if (findEntry(TOLVEN_NOW_UI_CONFIGS.list(scene, floor), e).list) return true;
  return false;
}
}  // namespace

CharacterBar::Ptr CharacterBar::attach(MultistoreyMainLayer& layer) {
  if (auto old = layer._fixedNode.lock()) old->removeFromParent();
  auto bar = std::make_shared<CharacterBar>();
  bar->setName("characterBar");
  bar->build();
  layer.addChild(bar, kZOrder);
  layer._fixedNode = bar;
  CharacterBar* raw = bar.get();
  // The dispatcher holds the bar weakly and never calls into a bar that is gone.
  eng::touches().addListener(raw, {
      .onBegan = [raw](eng::Touch& t) { return raw->began(t); },
      .onMoved = [raw](eng::Touch& t) { raw->moved(t); },
      .onEnded = [raw](eng::Touch& t) { raw->ended(t); },
      .onCancelled = [raw](eng::Touch& t) { raw->ended(t); },
  });
  return bar;
}

void CharacterBar::build() {
  setAnchorPoint({0, 0});
  setContentSize({V.w, kHeight});
  setPosition(0, 0);
  kinds_.assign(RoleNode::kBodyKinds.begin(), RoleNode::kBodyKinds.end());
  // Five kinds take 480; on a screen 1280 wide the row starts at 400 and the first icon's centre
  // is at 448.
  const float rowWidth = kSlot * float(kinds_.size());
  const float left = (V.w - rowWidth) / 2;
  strip_ = eng::ColorRect::create({rowWidth + 16, kHeight - 8}, {255, 255, 255, 150});
  strip_->setPosition(left - 8, 4);
  addChild(strip_, -1);
  for (size_t i = 0; i < kinds_.size(); ++i) {
    auto icon = D.img(iconPicture(kinds_[i]));
    eng::Size s = icon->contentSize();
    // The tighter side decides: a 160 by 100 picture gets min(0.5, 0.8) = 0.5. A side of zero
    // counts as 1 instead of dividing by zero.
    float fit = std::min(s.width > 0 ? kIconBox / s.width : 1.f, s.height > 0 ? kIconBox / s.height : 1.f);
    icon->setScale(fit);
    icon->setPosition(left + kSlot * (float(i) + 0.5f), kHeight / 2);
    icon->setName(kinds_[i]);
    addChild(icon, 0);
    icons_.push_back(icon);
    iconScales_.push_back(fit);
  }
}

MultistoreyMainLayer* CharacterBar::layer() const { return dynamic_cast<MultistoreyMainLayer*>(parent()); }

eng::Rect CharacterBar::stripBox() const { return strip_ ? strip_->worldBoundingBox() : eng::Rect{}; }

std::optional<eng::Vec2> CharacterBar::iconCentre(const std::string& kind) const {
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i] == kind) return icons_[i]->worldBoundingBox().center();
  return std::nullopt;
}

void CharacterBar::iconQuit() {
  away_ = true;
  // Only the kind is cleared: a press that has already brought out a character keeps it, and its
  // touch still reaches the drag system.
  for (auto& [id, p] : presses_) p.kind.clear();  // a held icon brings nothing out any more
  for (auto& k : kinds_) setPressed(k, false);
  stopAllActions();
  line({{"moveTo", kSlideSeconds, eng::Vec2{0, -kHeight - 10}}});
}

void CharacterBar::iconBack() {
  away_ = false;
  stopAllActions();
  line({{"moveTo", kSlideSeconds, eng::Vec2{0, 0}}});
}

void CharacterBar::setPressed(const std::string& kind, bool pressed) {
  // Scales from the stored fit, so repeated presses do not add up. An empty kind matches no icon,
  // which lets callers pass a spent press.
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i] == kind) icons_[i]->setScale(iconScales_[i] * (pressed ? 1.1f : 1.f));
}

bool CharacterBar::began(eng::Touch& t) {
  if (away_ || !isRunning() || !layer() || !stripBox().contains(t.location)) return false;
  Press p;
  p.start = t.location;
  for (size_t i = 0; i < icons_.size(); ++i)
    if (icons_[i]->worldBoundingBox().contains(t.location)) p.kind = kinds_[i];
  // Touches on the strip are the bar's even when nothing comes of them.
  if (layer()->_noTouch) p.kind.clear();
  setPressed(p.kind, true);
  presses_[t.id] = p;
  return true;
}

void CharacterBar::moved(eng::Touch& t) {
  auto it = presses_.find(t.id);
  if (it == presses_.end()) return;
  Press& p = it->second;
  auto* l = layer();
  if (!l) return;
  // Tested before the kind, which bringOut() has emptied by now; a character in hand keeps
  // following the finger even when the bar is away.
  if (!p.role.expired()) {
    l->drag().moved(t);
    return;
  }
  if (p.kind.empty() || away_ || l->_noTouch) return;
  if (t.location.distance(p.start) >= kDragStart) bringOut(p, t);
}

void CharacterBar::bringOut(Press& p, eng::Touch& t) {
  auto* l = layer();
  std::string kind = p.kind;
  // Cleared ahead of the checks below, so a press refused by a full house is spent and does not
  // try again on each further move.
  p.kind.clear();  // one character a press
  setPressed(kind, false);
  eng::Node* floor = l ? l->getFloorNode() : nullptr;
  if (!floor || OrviTool.houseIsFull("character")) return;
  auto role = RoleNode::make(kind);
  floor->addChild(role, role->_z);
  // The finger holds it by the middle.
  role->setPosition(floor->convertToNodeSpace(t.location) + Tool.getChangeAnchorOffset(role.get(), {0.5f, 0.5f}));
  // The press gets its role only after a successful pick-up; on refusal the character leaves the
  // floor and later moves do nothing.
  if (!l->drag().pickUp(role.get(), t.id, t.location)) {
    role->removeFromParent();
    return;
  }
  p.role = role;
}

void CharacterBar::ended(eng::Touch& t) {
  auto it = presses_.find(t.id);
  if (it == presses_.end()) return;
  Press p = it->second;
  // Erased before the early return below, so the touch id is free again whether or not a character
  // came out.
  presses_.erase(it);
  setPressed(p.kind, false);
  auto role = p.role.lock();
  auto* l = layer();
  if (!role || !l) return;
  // The drag system must finish first, since the check below reads the parent and the lists as the
  // landing left them. The locked `role` keeps the character alive until then.
  l->drag().ended(t);
  // Landed somewhere in the house: from now on it is part of the floor.
  if (role->parent() && role->_myInfo && !inAnyList(role->_myInfo.get())) OrviTool.saveData(role.get());
}

}  // namespace zk
