/*
 * Carries a cake from its recipe through decorating to the finished photo and the item on the cake
 * tray. The shape number selects the picture, the cream spots and the edge polygon, so changing it
 * resets cream, decorations and colour. Changes play as actions whose callbacks hold weak
 * pointers, while `_id`, `_colorId`, `_creamInfoTb` and `_decInfoTb` hold what recipe() hands on.
 * cakeOver() settles running animations, takes the photo and schedules loadOverCake(), which
 * updates the cake on the tray or builds a new one. The popup may be gone by then, so that last
 * step works from copies.
 */
#include "app/lavira/node/popup/Cake.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/lavira/item/D_foodCake.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_cake_tray.h"
#include "app/lavira/node/Surface.h"
#include "app/lavira/node/popup/CakeMove.h"
#include "app/lavira/node/popup/OptionBarPopup.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/random.h"
#include "zk/sound.h"
#include "zk/store.h"
#include "zk/tool.h"

namespace lavira {

namespace {

using Points = std::vector<eng::Vec2>;

// Cream spots of shapes 1 to 6 in the cake's own space. A spot's place in its list, counted from
// 1, is the `index` stored in recipes: shape 1, index 3 is (71, 200). Reordering a list would
// therefore move the cream of stored cakes.
const std::array<Points, kCakeShapes> kCreamPos{{
    {{234, 200}, {151, 217}, {71, 200}, {295, 164}, {20, 158}, {80, 130}, {238, 126}, {158, 116}},
    {{156, 209}, {81, 207}, {24, 176}, {293, 170}, {23, 122}, {82, 91}, {294, 123}, {244, 90}, {233, 207}, {162, 89}},
    {{156, 194}, {66, 208}, {21, 153}, {246, 208}, {74, 108}, {162, 78}, {295, 159}, {243, 105}},
    {{154, 213}, {95, 177}, {19, 155}, {226, 180}, {58, 65}, {156, 85}, {300, 156}, {254, 116}, {59, 117}, {261, 68}},
    {{164, 203}, {54, 176}, {17, 137}, {236, 202}, {89, 104}, {157, 74}, {293, 118}, {284, 166}, {98, 210}, {223, 100}},
    {{155, 202}, {29, 198}, {18, 126}, {284, 199}, {74, 75}, {165, 68}, {250, 77}, {294, 125}},
}};

// Outline of each shape. The points go round the edge in order; swapping two of them would make
// the polygon cross itself.
const std::array<Points, kCakeShapes> kEdgePoly{{
    {{315, 174}, {284, 142}, {158, 114}, {29, 138}, {-2, 176}, {29, 205}, {149, 231}, {284, 209}},
    {{306, 119}, {287, 95}, {35, 95}, {5, 120}, {9, 201}, {37, 221}, {277, 224}, {305, 202}},
    {{267, 117}, {161, 82}, {39, 121}, {-1, 174}, {67, 227}, {156, 210}, {250, 230}, {314, 175}},
    {{45, 68}, {56, 125}, {0, 168}, {89, 188}, {154, 226}, {223, 187}, {310, 167}, {263, 124}, {269, 71}, {157, 91}},
    {{303, 160}, {304, 123}, {156, 80}, {11, 132}, {6, 167}, {100, 224}, {164, 213}, {238, 221}},
    {{300, 211}, {296, 101}, {154, 69}, {18, 109}, {6, 196}, {40, 226}, {91, 212}, {153, 220}, {222, 215}, {264, 225}},
}};

// creamPositions() and edgePoly() return references, so the empty answer for an unknown shape
// needs an object that outlives the call.
const Points kNone;

bool validShape(int s) { return s >= 1 && s <= kCakeShapes; }

// Things lower on the cake are drawn in front: a spot at y 200 gets z 300, one at y 116 gets z
// 384.
int spotZ(float y) { return 500 - static_cast<int>(std::lround(y)); }

void report(const std::string& m) { eng::engine().reportError(m); }

std::optional<int> wholeNumber(const zk::Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // 3 and 3.0 pass, 2.5 does not. The limit of a million also keeps the cast to int within range.
  if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 1e6) return std::nullopt;
  return static_cast<int>(d);
}

std::optional<eng::Vec2> point(const zk::Json& v) {
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    const float x = v[0].get<float>(), y = v[1].get<float>();
    // Tested after the narrowing to float, so a number too large for a float is refused too.
    if (std::isfinite(x) && std::isfinite(y)) return eng::Vec2{x, y};
  }
  return std::nullopt;
}

// Removes a node that may already be gone.
template <class T>
void drop(std::shared_ptr<T>& n) {
  if (n) n->removeFromParent();
  n = nullptr;
}

// The box of a node and its visible descendants, through `t` (the node's own space to the target space).
eng::Rect boxThrough(const eng::Node& n, const eng::Affine& t) {
  eng::Rect r = t.applyRect({0, 0, n.contentSize().width, n.contentSize().height});
  // Each child's transform leads into this node's space and `t` on from there to the target space.
  // A hidden child is skipped with its whole subtree, even if nodes inside it are marked visible.
  for (auto& c : n.children())
    if (c->isVisible()) r = r.unionWith(boxThrough(*c, t * c->nodeToParentTransform()));
  return r;
}

}  // namespace

// --- recipe --------------------------------------------------------------------------------

zk::Json CakeRecipe::creamJson() const {
  zk::Json out = zk::Json::array();
  for (auto& c : cream) out.push_back({{"index", c.index}, {"id", c.id}});
  return out;
}

zk::Json CakeRecipe::decJson() const {
  zk::Json out = zk::Json::array();
  // The position is written as a two-number list, the form point() reads back. The link to the
  // live node is left out, as it means nothing once stored.
  for (auto& d : dec) out.push_back({{"id", d.id}, {"pos", {d.pos.x, d.pos.y}}, {"z", d.z}});
  return out;
}

CakeRecipe CakeRecipe::read(const zk::Json& shape, const zk::Json& color, const zk::Json& cream, const zk::Json& dec,
                            const std::string& where) {
  // The shape is settled first, because the cream entries are checked against that shape's number
  // of spots. A bad part is reported and replaced or skipped, so one broken entry does not cost
  // the whole cake.
  CakeRecipe r;
  const auto s = wholeNumber(shape);
  if (s && validShape(*s)) {
    r.id = *s;
  } else {
    r.id = zk::N.random(1, kCakeShapes);
    report(where + ": cake shape " + shape.dump() + " is not 1 to 6; shape " + std::to_string(r.id) + " taken");
  }
  // A missing colour counts as plain, 0, and is not reported; only a value that is there but
  // unusable is.
  const auto c = color.is_null() ? std::optional<int>(0) : wholeNumber(color);
  if (c && *c >= 0 && *c <= kCakeColors) {
    r.colorId = *c;
  } else {
    report(where + ": cake colour " + color.dump() + " is unknown; plain taken");
  }
  const size_t spots = Cake::creamPositions(r.id).size();
  if (cream.is_array()) {
    for (auto& e : cream) {
      const auto index = e.is_object() && e.contains("index") ? wholeNumber(e["index"]) : std::nullopt;
      const auto id = e.is_object() && e.contains("id") ? wholeNumber(e["id"]) : std::nullopt;
      // The index counts from 1 up to and including the number of spots: shape 1 has 8, so 8 is
      // kept and 9 is skipped.
      if (!index || !id || *index < 1 || static_cast<size_t>(*index) > spots || *id < 1 || *id > kCakeCreams) {
        report(where + ": cream entry " + e.dump() + " does not fit shape " + std::to_string(r.id) + "; skipped");
        continue;
      }
      r.cream.push_back({*index, *id});
    }
  } else if (!cream.is_null()) {
    report(where + ": the cream list " + cream.dump() + " is not a list; none taken");
  }
  if (dec.is_array()) {
    for (auto& e : dec) {
      const auto id = e.is_object() && e.contains("id") ? wholeNumber(e["id"]) : std::nullopt;
      const auto pos = e.is_object() && e.contains("pos") ? point(e["pos"]) : std::nullopt;
      const auto z = e.is_object() && e.contains("z") ? wholeNumber(e["z"]) : std::nullopt;
      if (!id || *id < 1 || *id > kCakeDecorations || !pos || !z) {
        report(where + ": decoration entry " + e.dump() + " is not a decoration; skipped");
        continue;
      }
      // The node link starts empty; loadDec() fills it once the decoration is on the cake.
      r.dec.push_back({*id, *pos, *z, {}});
    }
  } else if (!dec.is_null()) {
    report(where + ": the decoration list " + dec.dump() + " is not a list; none taken");
  }
  return r;
}

std::string cakePhotoPath(int n) { return zk::PH.combine(zk::CAMERA_PHOTO_PATH(), "/lvCake/", std::to_string(n) + ".png"); }

// --- the cake ------------------------------------------------------------------------------

std::string Cake::picture(int shape, int colorId) {
  // Shape 3 without colour is "1/3/1.png" under the cake folder, and in colour 2 it is
  // "color/2/3.png".
  if (colorId == 0) return "floor1/static/popup/cake/1/" + std::to_string(shape) + "/1.png";
  return "floor1/static/popup/cake/color/" + std::to_string(colorId) + "/" + std::to_string(shape) + ".png";
}

const std::vector<eng::Vec2>& Cake::creamPositions(int shape) { return validShape(shape) ? kCreamPos[shape - 1] : kNone; }
const std::vector<eng::Vec2>& Cake::edgePoly(int shape) { return validShape(shape) ? kEdgePoly[shape - 1] : kNone; }

Cake::Cake(const Params& p) : _size(p.size), _popup(p.popup) {
  setName(TAG);
  if (p.layer) _layer = p.layer->weak_from_this();
  // Checked again here, since a recipe need not have come through CakeRecipe::read(). If another
  // shape is drawn at random, cream that has no spot on it is sorted out later by
  // showRecipeCream().
  _id = validShape(p.recipe.id) ? p.recipe.id : zk::N.random(1, kCakeShapes);
  _colorId = p.recipe.colorId >= 0 && p.recipe.colorId <= kCakeColors ? p.recipe.colorId : 0;
  _creamInfoTb = p.recipe.cream;
  _decInfoTb = p.recipe.dec;
}

std::shared_ptr<Cake> Cake::create(const Params& p) {
  auto cake = std::make_shared<Cake>(p);
  // Run after construction because weak_from_this() yields an empty pointer until a shared_ptr
  // owns the object.
  cake->onRender();
  return cake;
}

void Cake::onRender() {
  // The picture comes first, as the plate is placed by the content size it gives; buildSpots()
  // must likewise precede showRecipeCream(), which fills the spots.
  setPicture(picture(_id, _colorId));
  setScale(_size);
  _base = eng::Sprite::create(kBase);
  _base->setPosition(contentSize().width / 2, 60);
  _base->setScale(1.2f);
  addChild(_base, -2);
  buildSpots();
  showRecipeCream();
  loadDec();
  loadPoly();
}

void Cake::buildSpots() {
  // Each spot gets two sprites at the same point: the cream, hidden at scale 0, and the hint
  // frame, fully transparent. Both are anchored at the bottom centre, so cream grows upwards from
  // its spot. Spot n ends up at `_creamTb[n - 1]`.
  for (const eng::Vec2 p : creamPositions(_id)) {
    Spot s;
    s.cream = eng::Sprite::create();
    s.cream->setAnchorPoint({0.5f, 0});
    s.cream->setPosition(p);
    s.cream->setScale(0);
    s.cream->setVisible(false);
    addChild(s.cream, spotZ(p.y));
    s.frame = eng::Sprite::create(kHint);
    s.frame->setAnchorPoint({0.5f, 0});
    s.frame->setPosition(p);
    s.frame->setOpacity(0);
    addChild(s.frame, spotZ(p.y));
    _creamTb.push_back(std::move(s));
  }
}

// The recipe's cream shows as it was left: no sound, nothing appended.
void Cake::showRecipeCream() {
  std::vector<CakeCreamEntry> kept;
  for (const auto& e : _creamInfoTb) {
    if (e.index < 1 || e.index > static_cast<int>(_creamTb.size()) || e.id < 1 || e.id > kCakeCreams) {
      report("Cake: cream {" + std::to_string(e.index) + ", " + std::to_string(e.id) + "} has no spot on shape " +
             std::to_string(_id) + "; skipped");
      continue;
    }
    Spot& s = _creamTb[e.index - 1];
    s._id = e.id;
    s._isShow = true;
    s.cream->setPicture("floor1/static/popup/cake/cream/" + std::to_string(e.id) + ".png");
    s.cream->setVisible(true);
    s.cream->setScale(1);
    kept.push_back(e);
  }
  // Skipped entries leave the list too, so recipe() does not pass them on.
  _creamInfoTb = std::move(kept);
}

void Cake::loadDec() {
  for (auto& e : _decInfoTb) {
    auto node = std::make_shared<CakeMove>(MoveNodeParams{4, e.id, _popup, _layer.lock().get()});
    node->setAnchorPoint({0.5f, 0});
    node->setPosition(e.pos);
    node->_canTouch = true;
    addChild(node, e.z);
    // This link is how removeDecFormeTb() later finds the entry that belongs to a node.
    e.node = node;
  }
}

// --- shape ---------------------------------------------------------------------------------

void Cake::changeCake(int id) {
  if (_isOver || !validShape(id)) return;
  zk::soundEffect.playEffect(kShapeSound);
  // Must come before the spots are rebuilt: a piping still under way would otherwise put its cream
  // on the new shape's spot of the same number.
  abandonPipings();
  // Set before resetCream(), whose buildSpots() reads `_id` to choose the positions.
  _id = id;
  resetCream();
  resetDec();
  resetColor();
  setPicture(picture(_id, 0));
  if (_base) _base->setPosition(contentSize().width / 2, 60);
  // The new shape pops up from nothing to `_size`. Older actions are stopped below before the pop
  // begins, so that none of them pulls at the scale as well.
  setScale(0);
  if (_popup)
    for (int bar = 1; bar <= 4; ++bar) _popup->updateTouchItem(bar);
  loadPoly();
  stopAllActions();
  line({{"easing", "backout", eng::Step{"scaleTo", 0.5, _size}}});
  loadCakeParticle();
}

void Cake::resetCream() {
  for (auto& s : _creamTb) {
    drop(s.cream);
    drop(s.frame);
  }
  _creamTb.clear();
  _creamInfoTb.clear();
  buildSpots();
}

void Cake::resetDec() {
  // The list is moved aside first, because dropDecoration() erases from `_decInfoTb` and would
  // upset a loop running over it.
  auto decs = std::move(_decInfoTb);
  _decInfoTb.clear();
  for (auto& e : decs)
    if (auto node = e.node.lock()) dropDecoration(node);
}

void Cake::dropDecoration(const std::shared_ptr<CakeMove>& node) {
  if (!node) return;
  removeDecFormeTb(node.get());
  node->_canTouch = false;
  auto layer = _layer.lock();
  // Falling as a child of the layer, the decoration is not shrunk with the cake, which
  // changeCake() sets to scale 0 right after.
  if (layer && node->parent() != layer.get()) node->reparent(layer.get(), kFallZ, true);
  else if (node->parent()) node->setLocalZOrder(kFallZ);
  else return;
  const float h = static_cast<float>(zk::N.random(200, 300));
  // Gives 0.3 to about 0.63 seconds, so the pieces do not all land together. The divisor must stay
  // 15.0: whole-number division would make the random part 0.
  const double t = 0.3 + zk::N.random(0, 5) / 15.0;
  node->stopAllActions();
  node->line({{"jumpBy", t, eng::Vec2{0, -h}, 100, 1}, {"remove"}});
}

void Cake::resetColor() {
  _colorId = 0;
  removePour();
}

void Cake::removePour() {
  if (auto bowl = _moveItem.lock()) bowl->removeFromParent();
  // Clearing `_moveItem` and the fading sprites also disarms pour()'s later callbacks, which
  // compare themselves with these members or find their bowl gone.
  _moveItem.reset();
  drop(_colorChangeCake);
  drop(_colorChangeCream);
  removeColorParticle();
}

void Cake::loadCakeParticle() {
  removeCakeParticle();
  _cakeParticle = zk::Tool.createParticle(kShapeParticle, this, kParticleZ);
  if (_cakeParticle) _cakeParticle->setPosition(contentSize().width / 2, 50);
}
void Cake::removeCakeParticle() { drop(_cakeParticle); }

void Cake::loadColorParticle() {
  removeColorParticle();
  _colorParticle = zk::Tool.createParticle(kColorParticle, this, kParticleZ);
  if (!_colorParticle) return;
  const eng::Size cs = contentSize();
  _colorParticle->setPosition(cs.width / 2, cs.height + 10);
  // The callback sits in an action of the particle itself; a strong pointer there would make the
  // particle keep itself alive.
  std::weak_ptr<eng::ParticleSystem> weak = _colorParticle;
  // The shower sweeps from 10 above the cake to 10 below its lower edge, stops emitting, and gets
  // one more second for the particles in the air before it is removed.
  _colorParticle->line({{"moveTo", 0.5, eng::Vec2{cs.width / 2, -10}}, {"fn", [weak] {
                          if (auto p = weak.lock()) p->stopSystem();
                        }},
                        {"delay", 1.0}, {"remove"}});
}
void Cake::removeColorParticle() { drop(_colorParticle); }

// --- colour --------------------------------------------------------------------------------

void Cake::changeCakeColor(int colorId, const std::shared_ptr<eng::Sprite>& moveItem) {
  if (_isOver || colorId < 1 || colorId > kCakeColors) {
    if (moveItem) moveItem->removeFromParent();
    return;
  }
  if (pouring()) {
    // The same colour again leaves the running pour to finish and drops the second bowl; another
    // colour removes the running bowl and takes its place.
    if (colorId == _colorId) {
      if (moveItem) moveItem->removeFromParent();
      return;
    }
    if (auto running = _moveItem.lock()) running->removeFromParent();
    _moveItem.reset();
  }
  auto layer = _layer.lock();
  if (!layer) return;
  // The bowl hangs in the layer, not in the cake, so the pouring point is converted from world to
  // layer space.
  const eng::Vec2 target = layer->convertToNodeSpace(worldPosition() + kPourOffset);
  std::weak_ptr<eng::Node> weakSelf = weak_from_this();
  std::shared_ptr<eng::Sprite> bowl = moveItem;
  // The step is stored in the bowl's own action, so it keeps only weak pointers and does nothing
  // if cake or bowl has gone by then.
  auto then = [weakSelf, colorId](const std::shared_ptr<eng::Sprite>& b) {
    std::weak_ptr<eng::Sprite> wb = b;
    return eng::Step{"fn", [weakSelf, wb, colorId] {
                       auto self = std::static_pointer_cast<Cake>(weakSelf.lock());
                       auto bowlNode = wb.lock();
                       if (self && bowlNode) self->pour(bowlNode, colorId);
                     }};
  };
  // A bowl that was dragged here glides to the pouring point; without one, a new bowl fades in
  // right there.
  if (bowl) {
    if (bowl->parent() != layer.get()) bowl->reparent(layer.get(), kBowlZ, true);
    else bowl->setLocalZOrder(kBowlZ);
    bowl->stopAllActions();
    bowl->line({eng::A.union_({{"moveTo", 0.2, target}, {"scaleTo", 0.2, 1}}), then(bowl)});
  } else {
    bowl = eng::Sprite::create("floor1/static/popup/cake/2/" + std::to_string(colorId) + "/1.png");
    bowl->setPosition(target);
    bowl->setOpacity(0);
    layer->addChild(bowl, kBowlZ);
    bowl->line({{"fadeIn", 0.2}, then(bowl)});
  }
  _moveItem = bowl;
  // Recorded at once, before the picture changes. A cake finished in mid-pour therefore still gets
  // the new colour, since cakeOver() sets the picture from `_colorId`.
  _colorId = colorId;
}

void Cake::pour(const std::shared_ptr<eng::Sprite>& bowl, int colorId) {
  if (_isOver) return;
  zk::soundEffect.playEffect(kPourSound);
  std::weak_ptr<eng::Node> weakSelf = weak_from_this();
  std::weak_ptr<eng::Sprite> weakBowl = bowl;
  const std::string folder = "floor1/static/popup/cake/2/" + std::to_string(colorId) + "/";
  // Runs when the tipping frames are through: the coloured picture fades in over the old one, the
  // poured cream fades out and the cake gives a short pop.
  auto effects = [weakSelf, weakBowl, colorId, folder] {
    auto self = std::static_pointer_cast<Cake>(weakSelf.lock());
    auto liveBowl = weakBowl.lock();
    if (!self || !liveBowl || self->_isOver) return;
    self->loadColorParticle();
    liveBowl->setPicture(kBowlEmpty);
    drop(self->_colorChangeCake);
    drop(self->_colorChangeCream);
    auto fade = eng::Sprite::create(picture(self->_id, colorId));
    fade->setPosition(self->contentSize().width / 2, self->contentSize().height / 2);
    self->addChild(fade, 0);
    self->_colorChangeCake = fade;
    if (auto layer = self->_layer.lock()) {
      // Added to the layer first because the bowl's position is in the layer's space, then handed
      // to the cake so that it moves and scales with it.
      auto cream = eng::Sprite::create(folder + "6.png");
      cream->setPosition(liveBowl->position());
      layer->addChild(cream, liveBowl->localZOrder());
      zk::Tool.changeAnchorP(cream.get(), {0.4f, 0.1f});
      cream->reparent(self.get(), liveBowl->localZOrder(), true);
      cream->line({{"fadeTo", 0.7, 0}, {"remove"}});
      self->_colorChangeCream = cream;
    }
    const int shape = self->_id;
    std::weak_ptr<eng::Sprite> weakFade = fade;
    zk::Tool.gradualTransition(fade.get(), 1, 1, [weakSelf, weakFade, shape, colorId] {
      auto cake = std::static_pointer_cast<Cake>(weakSelf.lock());
      auto f = weakFade.lock();
      // A later pour or a reset has replaced or cleared this fade; its end must then not set an
      // outdated picture.
      if (!cake || !f || cake->_colorChangeCake != f) return;
      drop(cake->_colorChangeCake);
      cake->setPicture(picture(shape, colorId));
      cake->stopAllActions();
      // The stop above may cut a pop short, so the scale is put back to its resting value.
      cake->setScale(cake->_size);
    });
    self->line({{"scaleTo", 0.1, 1.05f * self->_size}, {"scaleTo", 0.1, self->_size}});
  };
  auto done = [weakSelf, weakBowl] {
    auto self = std::static_pointer_cast<Cake>(weakSelf.lock());
    // If a newer bowl has taken over in the meantime, `_moveItem` belongs to that one and is kept.
    if (self && self->_moveItem.lock() == weakBowl.lock()) self->_moveItem.reset();
  };
  bowl->stopAllActions();
  bowl->line({{"image", folder, 5, 0.1},
              {"fn", effects},
              eng::A.union_({{"moveBy", 0.2, eng::Vec2{10, 20}}, {"fadeOut", 0.2}}),
              {"fn", done},
              {"remove"}});
}

// --- cream ---------------------------------------------------------------------------------

bool Cake::judgeCream(const eng::Node::Ptr& bagNode, std::function<void()> done) {
  // True means the bag is taken and `done` will be called later, by finishPiping() or
  // abandonPipings(). On false `done` is never called.
  auto bag = std::dynamic_pointer_cast<CakeMove>(bagNode);
  if (_isOver || !bag || !bag->_detectNode || bag->isPiping()) return false;
  int index = 0;
  for (size_t i = 0; i < _creamTb.size(); ++i) {
    // The first spot touched in list order wins: a tip over spots 2 and 5 pipes on 2. Spots that
    // already have cream are not left out, so cream can be replaced.
    if (zk::ND.detectCollision(_creamTb[i].frame.get(), bag->_detectNode.get())) {
      index = static_cast<int>(i) + 1;
      break;
    }
  }
  if (index == 0) return false;
  creamStopShow();
  const Spot& s = _creamTb[index - 1];
  const eng::Rect hint = s.frame->worldBoundingBox();
  const eng::Vec2 tip = bag->_detectNode->worldPosition();
  const eng::Vec2 to{hint.midX(), hint.minY()};
  eng::Node* parent = bag->parent();
  // The bag moves by a difference because its tip is not its own position. Both points go into the
  // parent's space, where moveBy counts: with an unscaled parent, a tip at (100, 50) and a hint
  // bottom at (130, 80) give (30, 30).
  const eng::Vec2 by = parent ? parent->convertToNodeSpace(to) - parent->convertToNodeSpace(tip) : to - tip;
  const int creamId = bag->_id;
  std::weak_ptr<eng::Node> weakSelf = weak_from_this();
  std::weak_ptr<CakeMove> weakBag = bag;
  const std::string folder = CakeMove::bagFolder(creamId);
  bag->setPiping(true);
  bag->stopAllActions();
  // The action handle is kept with the bag and its `done`, so that abandonPipings() can stop the
  // bag midway and still answer the caller.
  Piping piping{bag, std::move(done), {}};
  piping.act = bag->line(
      {{"moveBy", 0.2, by},
       {"fn", [weakSelf, index, creamId] {
          if (auto self = std::static_pointer_cast<Cake>(weakSelf.lock())) self->addCream(index, creamId);
        }},
       eng::A.union_({{"image", folder, 3, 1.0 / 6}, {"moveBy", 0.5, eng::Vec2{0, 30}}}),
       {"fn", [weakSelf, weakBag, folder] {
          auto liveBag = weakBag.lock();
          if (liveBag) liveBag->setPicture(folder + "1.png");
          if (auto self = std::static_pointer_cast<Cake>(weakSelf.lock())) self->finishPiping(liveBag.get());
        }}});
  pipings_.push_back(std::move(piping));
  return true;
}

void Cake::finishPiping(const CakeMove* bag) {
  for (auto it = pipings_.begin(); it != pipings_.end(); ++it) {
    auto b = it->bag.lock();
    if (b.get() != bag) continue;
    // Taken out and the entry erased before the call, so `done` may start another piping without
    // disturbing this loop; the bag is also marked free by then.
    auto done = std::move(it->done);
    pipings_.erase(it);
    if (b) b->setPiping(false);
    if (done) done();
    return;
  }
}

void Cake::abandonPipings() {
  auto running = std::move(pipings_);
  pipings_.clear();
  for (auto& p : running) {
    // Cream that was not yet placed is left out, since the remaining steps do not run; `done` is
    // called all the same.
    p.act.stop();
    if (auto bag = p.bag.lock()) {
      bag->setPicture(CakeMove::bagFolder(bag->_id) + "1.png");
      bag->setPiping(false);
    }
    if (p.done) p.done();
  }
}

void Cake::addCream(int index, int creamId) {
  if (index < 1 || index > static_cast<int>(_creamTb.size())) return;
  Spot& s = _creamTb[index - 1];
  // Cream already on the spot starts again from nothing, so the change of kind shows as new
  // growth.
  if (s._isShow) s.cream->setScale(0);
  creamEffect();
  s._id = creamId;
  s._isShow = true;
  s.cream->setPicture("floor1/static/popup/cake/cream/" + std::to_string(creamId) + ".png");
  // Recorded before the animation, so the recipe is right even if the cake is finished while the
  // cream is still growing.
  saveCreamInfo(index, creamId);
  s.cream->setVisible(true);
  s.cream->stopAllActions();
  s.cream->line({{"scaleTo", 0.3, 1},
                 eng::A.union_({{"jumpBy", 0.3, eng::Vec2{0, 0}, 5, 1},
                                {"line",
                                 {{"scaleTo", 0.2, 0.9, 1.2},
                                  {"scaleTo", 0.2, 1.05, 0.95},
                                  {"scaleTo", 0.1, 0.9, 1},
                                  {"scaleTo", 0.1, 1, 1}}}}),
                 {"scaleTo", 0.1, 1.05},
                 {"scaleTo", 0.1, 1}});
}

void Cake::creamEffect() {
  ++_creamEffect;
  zk::soundEffect.playEffect(_creamEffect % 2 == 0 ? kPipeSoundEven : kPipeSoundOdd);
}

void Cake::creamStartShow() {
  if (_isOver) return;
  for (auto& s : _creamTb) {
    // Only empty spots blink as hints, though judgeCream() accepts filled ones too.
    if (s._isShow) continue;
    s.frame->stopAllActions();
    s.frame->setVisible(true);
    s.frame->cycle({{"show"}, {"fadeTo", 1.0, 255}, {"fadeTo", 1.0, 50}});
  }
}

void Cake::creamStopShow() {
  for (auto& s : _creamTb) {
    s.frame->stopAllActions();
    // Only the opacity goes; the frames stay in place, as judgeCream() tests the bag against them.
    s.frame->setOpacity(0);
  }
}

std::optional<eng::Vec2> Cake::spotWorld(int n) const {
  if (n < 1 || n > static_cast<int>(_creamTb.size())) return std::nullopt;
  return _creamTb[n - 1].frame->worldBoundingBox().center();
}

// --- decorations ---------------------------------------------------------------------------

bool Cake::fitWidth(float width, eng::Vec2& judgePos) const {
  if (_edgePoly.empty()) return false;
  return surface::judgeInside(_edgePoly, width, judgePos);
}

bool Cake::judgeEdgeInside(const eng::Node* node, eng::Vec2& judgePos) const {
  if (!node) return false;
  return fitWidth(node->worldBoundingBox().size.width, judgePos);
}

void Cake::addDecoration(const std::shared_ptr<CakeMove>& node, eng::Vec2 pos) {
  if (!node) return;
  node->stopAllActions();
  const int z = spotZ(pos.y);
  if (node->parent() != this) node->reparent(this, z, false);
  else node->setLocalZOrder(z);
  // The same anchor as in loadDec(), so the stored position puts the decoration in the same place
  // when the recipe is shown again.
  node->setAnchorPoint({0.5f, 0});
  node->setScale(1);
  node->setOpacity(255);
  node->setPosition(pos);
  node->_canTouch = true;
  node->bindTouch();  // the cell switched it off while it dragged the node
  // A decoration moved on the cake loses its old entry before the new one is added, so it is
  // listed once.
  removeDecFormeTb(node.get());
  _decInfoTb.push_back({node->_id, pos, z, node});
}

void Cake::removeDecFormeTb(const CakeMove* node) {
  auto it = std::find_if(_decInfoTb.begin(), _decInfoTb.end(), [&](const CakeDecEntry& e) { return e.node.lock().get() == node; });
  if (it != _decInfoTb.end()) _decInfoTb.erase(it);
}

// --- finishing -----------------------------------------------------------------------------

CakeRecipe Cake::recipe() const {
  CakeRecipe r;
  r.id = _id;
  r.colorId = _colorId;
  r.cream = _creamInfoTb;
  // The node links are dropped, so the copy holds no tie to the popup's nodes.
  for (auto& d : _decInfoTb) r.dec.push_back({d.id, d.pos, d.z, {}});
  return r;
}

void Cake::cakeOver() {
  if (_isOver) return;
  // Bags are released while the cake still counts as unfinished; after the next line judgeCream()
  // and changeCakeColor() refuse new work.
  abandonPipings();
  _isOver = true;
  removePour();
  removeCakeParticle();
  setPicture(picture(_id, _colorId));
  stopAllActions();
  setScale(_size);
  // What shows in the photo is what the child made, not a pop half way through.
  creamStopShow();
  for (auto& s : _creamTb) {
    s.cream->stopAllActions();
    if (s._isShow) s.cream->setScale(1);
  }
  const int n = cakeCount();
  const std::optional<std::string> shot = photoCake(n);
  // If the shot fails, the hand-over goes on with the path the photo would have had.
  const std::string path = shot.value_or(cakePhotoPath(n));
  const CakeRecipe r = recipe();
  // The hand-over outlives the popup: it runs on the main layer.
  Main* layer = Main::current();
  if (!layer) return;
  // Path, recipe and number are copied in and the cake itself is not captured, so nothing here
  // depends on the popup once the delay is over.
  eng::engine().schedule(kHandOverDelay, [path, r, n] { loadOverCake(path, r, n); }, layer);
}

std::optional<std::string> Cake::photoCake(int n) {
  const std::string path = cakePhotoPath(n);
  if (zk::IO.exists(path)) {
    // The number may be reused, so the cached texture goes with the old file; otherwise the former
    // photo could still show under this path.
    zk::R.unloadTexture(path);
    zk::IO.remove(path);
  }
  // Plate, hints and unpiped spots stay out of the picture and out of its rectangle.
  std::vector<eng::Node*> hidden;
  auto hide = [&](eng::Node* node) {
    if (node && node->isVisible()) {
      // Only nodes that were visible are noted, so restoring them afterwards does not bring up
      // anything that was hidden before.
      node->setVisible(false);
      hidden.push_back(node);
    }
  };
  hide(_base.get());
  for (auto& s : _creamTb) {
    hide(s.frame.get());
    if (!s._isShow) hide(s.cream.get());
  }
  setScale(kPhotoScale);
  // Measured after the photo scale is set, because the rectangle is in the parent's space and
  // grows with the scale.
  eng::Rect rect = boxThrough(*this, nodeToParentTransform());
  rect.size.height += 1;
  std::optional<std::string> out = zk::SO.shot(this, rect, eng::Color4B{255, 230, 201, 0}, path);
  for (auto* h : hidden) h->setVisible(true);
  setScale(_size);
  return out;
}

int Cake::cakeCount() {
  if (Main* m = Main::current())
    if (auto tray = Main::partner<S_cake_tray>(m->_cakeTray))
      if (D_foodCake* cake = tray->cake()) return cake->_cakeIndex;
  // With nothing stored the count starts at 1, so the first cake gets 2. The new value is stored
  // right away, so the next new cake gets another number.
  const int n = static_cast<int>(zk::ST.getNumber(kIndexKey).value_or(1)) + 1;
  zk::ST.setNumber(kIndexKey, n);
  return n;
}

void Cake::loadOverCake(const std::string& imgName, const CakeRecipe& r, int n) {
  Main* m = Main::current();
  if (!m) return;
  auto tray = Main::partner<S_cake_tray>(m->_cakeTray);
  if (!tray) return;
  zk::soundEffect.playEffect(kHandOverSound);
  if (D_foodCake* cake = tray->cake()) {
    // The item on the tray is changed in place; the lists and the limit on cakes are not touched.
    cake->resetCake(imgName, r, n);
    return;
  }
  if (zk::OrviTool.houseIsFull("cake")) {
    osRemove(n);  // no cake item to show it
    return;
  }
  // Makes room before the new item is built and listed.
  updateCakeNum();
  zk::Json params = {{"anchor", {0.5, 0}},
                     {"position", {67.3, 42.7}},
                     {"typeId", 1},
                     {"tag", 40},
                     {"z", 100},
                     {"imgName", imgName},
                     {"cakeType", r.id},
                     {"cakeColorId", r.colorId},
                     {"cakeCreamInfoTb", r.creamJson()},
                     {"cakeDecInfoTb", r.decJson()},
                     {"cakeIndex", n}};
  auto built = zk::OrviTool.loadUI(zk::LayoutEntry::make("D_foodCake", params), tray.get());
  auto cake = std::dynamic_pointer_cast<D_foodCake>(built);
  if (!cake) {
    // Something was built but is not a cake item, so it must not stay on the tray.
    if (built) built->removeFromParent();
    report("Cake: the cake item could not be built; photo " + std::to_string(n) + " stays");
    return;
  }
  cake->updateNodeData();
  cake->loadChangeParticle();
  tray->_cake = cake;
  zk::OrviTool.saveData(cake.get());
  m->_newCakes.push_back(cake);
  // `_cakeTb` and `_cakeIndexTb` run in parallel, oldest first: they are appended together here
  // and lose their front together in updateCakeNum().
  m->_cakeTb.push_back(cake);
  m->_cakeIndexTb.push_back(n);
}

void Cake::updateCakeNum() {
  Main* m = Main::current();
  // With exactly kMaxListed cakes nothing goes yet, so after the new one is added the list can
  // hold kMaxListed + 1.
  if (!m || m->_cakeTb.size() <= static_cast<size_t>(kMaxListed)) return;
  auto oldest = m->_cakeTb.front().lock();
  const int index = m->_cakeIndexTb.empty() ? 0 : m->_cakeIndexTb.front();
  m->_cakeTb.erase(m->_cakeTb.begin());
  if (!m->_cakeIndexTb.empty()) m->_cakeIndexTb.erase(m->_cakeIndexTb.begin());
  auto* cake = dynamic_cast<D_foodCake*>(oldest.get());
  // The oldest cake is already gone or no longer in the house; only its photo is left to remove,
  // found by the listed number.
  if (!cake || !zk::ancestorOf<zk::MultistoreyMainLayer>(cake)) {
    if (index > 0) osRemove(index);
    return;
  }
  if (auto tray = Main::partner<S_cake_tray>(m->_cakeTray))
    if (tray->cake() == cake) tray->_cake.reset();
  zk::OrviTool.removeData(cake);
  // For a cake still in the house its own number names the photo, not the one taken from the list.
  const int own = cake->_cakeIndex;
  cake->removeFromParent();
  osRemove(own);
}

void Cake::osRemove(int index) {
  const std::string path = cakePhotoPath(index);
  // A photo that is already gone is no error, so a number may be removed twice.
  if (!zk::IO.exists(path)) return;
  zk::R.unloadTexture(path);
  zk::IO.remove(path);
}

}  // namespace lavira
