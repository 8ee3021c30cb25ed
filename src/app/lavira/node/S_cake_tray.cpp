/*
 * Decides what the cake popup opens with and keeps track of cakes in two places: the one on the
 * tray, and the main layer's lists. The tray's link is set by a drop or, after loading, found
 * among the children, and a touch on the cake clears it. onRender enters the tray in the main
 * layer, which is how openCakeFromTray finds it for tray and book alike.
 */
#include "app/lavira/node/S_cake_tray.h"

#include <algorithm>

#include "app/lavira/layer/MainLayer.h"
#include "zk/orvi_tool.h"
#include "zk/random.h"

namespace lavira {

std::shared_ptr<zk::BasePopup> openCakeFromTray(Main& layer) {
  if (auto tray = Main::partner<S_cake_tray>(layer._cakeTray))
    if (D_foodCake* cake = tray->cake()) {
      const CakeRecipe r = cake->recipe();
      return layer.loadCakePopup(r.id, r.colorId, r.creamJson(), r.decJson());
    }
  // Reached without a tray as well as with an empty one.
  return layer.loadCakePopup(zk::N.random(1, kCakeShapes), 0, zk::Json::array(), zk::Json::array());
}

S_cake_tray::S_cake_tray(zk::EntryPtr info) : MiniGameEntry(std::move(info)) {
  _ignoreDetect = false;  // it takes a cake
}

void S_cake_tray::onRender() {
  MiniGameEntry::onRender();
  if (auto* m = Main::current()) m->_cakeTray = Main::weakOf(static_cast<zk::StaticNode*>(this));
}

D_foodCake* S_cake_tray::cake() const {
  auto c = _cake.lock();
  // The parent check makes a cake that has moved elsewhere count as gone even if the link was not
  // cleared. The result does not own the cake, so use it only while the cake stays on the tray.
  return c && c->parent() == this ? c.get() : nullptr;
}

void S_cake_tray::initData() {
  MiniGameEntry::initData();
  // A cake saved on the tray comes back as its child.
  if (cake()) return;
  for (auto& child : children())
    if (auto c = std::dynamic_pointer_cast<D_foodCake>(child)) {
      _cake = c;
      break;
    }
}

void S_cake_tray::onEnterTransitionFinish() {
  MiniGameEntry::onEnterTransitionFinish();
  listCakes();
}

void S_cake_tray::listCakes() {
  // One listing per tray. The flag is set before the layer is looked up, so a call without a layer
  // uses it up too.
  if (listed_) return;
  listed_ = true;
  Main* m = Main::current();
  if (!m) return;
  std::vector<std::shared_ptr<D_foodCake>> cakes;
  for (auto& o : zk::OrviTool.builtObjects())
    if (auto c = std::dynamic_pointer_cast<D_foodCake>(o); c && c->_cakeIndex > 0 && zk::ancestorOf<zk::MultistoreyMainLayer>(c.get()))
      cakes.push_back(c);
  // Cakes handed over before the listing are listed already.
  for (auto& w : m->_cakeTb)
    if (auto c = std::dynamic_pointer_cast<D_foodCake>(w.lock()))
      cakes.erase(std::remove(cakes.begin(), cakes.end(), c), cakes.end());
  std::stable_sort(cakes.begin(), cakes.end(), [](auto& a, auto& b) { return a->_cakeIndex < b->_cakeIndex; });
  // Found cakes go in front of those already listed: 7 and 3 found beside a listed 9 give 3, 7, 9.
  // The numbers are put in front of their list in the same order.
  m->_cakeTb.insert(m->_cakeTb.begin(), cakes.begin(), cakes.end());
  std::vector<int> numbers;
  for (auto& c : cakes) numbers.push_back(c->_cakeIndex);
  m->_cakeIndexTb.insert(m->_cakeIndexTb.begin(), numbers.begin(), numbers.end());
}

zk::DropAnswer S_cake_tray::staticJudgeNode(zk::SceneObject* node) {
  auto* c = dynamic_cast<D_foodCake*>(node);
  // A null node fails the cast too and is refused.
  if (!c || cake()) return zk::DropAnswer::Refused;
  zk::PlaceOptions o;
  o.z = kCakeZ;
  // With the anchor at the middle of the lower edge, kCakeAt is where the cake's foot stands.
  c->setAnchorPoint({0.5f, 0});
  o.pos = kCakeAt;
  c->placeNode(this, o);
  _cake = std::static_pointer_cast<D_foodCake>(c->shared_from_this());
  return zk::DropAnswer::Taken;
}

void S_cake_tray::nodeTouchBegan(zk::DynamicNode* node) {
  if (node && node == cake()) _cake.reset();
}

zk::Json S_cake_tray::sceneState() const {
  zk::Json listed = zk::Json::array();
  if (Main* m = Main::current())
    for (int n : m->_cakeIndexTb) listed.push_back(n);
  const D_foodCake* c = cake();
  return {{"cake", c ? zk::Json(c->_cakeIndex) : zk::Json()}, {"listed", listed}, {"pressing", pressing()}};
}

ZK_REGISTER_KIND(S_cake_tray);
ZK_REGISTER_KIND(S_cake_book);

}  // namespace lavira
