#include "program/selectors.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/touch.h"
#include "zk/character_bar.h"
#include "zk/globals.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/popup.h"
#include "zk/sprite_touch.h"
#include "zk/static_node.h"

namespace lavira {

namespace {

using zk::MultistoreyMainLayer;
using zk::SceneObject;

// The screen, world points, a point inside its edge.
eng::Rect screenRect() { return {1, 1, zk::V.w - 2, zk::V.h - 2}; }

eng::Rect intersection(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
  const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
  if (x1 < x0 || y1 < y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Who would take a finger going down at `world`: the first listener that claims it. The bar
// and touchable sprites claim only their own area; the main layer, popups and covers claim
// every finger that reaches them.
eng::Node* claimant(const std::vector<eng::Node*>& order, eng::Vec2 world) {
  for (eng::Node* n : order) {
    if (auto* bar = dynamic_cast<zk::CharacterBar*>(n)) {
      if (!bar->isAway() && bar->stripBox().contains(world)) return n;
      continue;
    }
    if (auto* sprite = dynamic_cast<zk::SpriteTouch*>(n)) {
      if (sprite->isTouchEnabled() && sprite->isTouchOn(world)) return n;
      continue;
    }
    return n;
  }
  return nullptr;
}

zk::BasePopup* popupOf(eng::Node* n) {
  for (; n; n = n->parent())
    if (auto* p = dynamic_cast<zk::BasePopup*>(n)) return p;
  return nullptr;
}

std::string describe(eng::Node* n) {
  if (!n) return "nothing takes touches there";
  if (dynamic_cast<zk::CharacterBar*>(n)) return "under the character bar";
  if (auto* p = popupOf(n)) return "under the open popup " + p->popupKind();
  if (dynamic_cast<MultistoreyMainLayer*>(n)) return "covered by what lies over it";
  return "under '" + (n->name().empty() ? std::string("a cover") : n->name()) + "'";
}

zk::BasePopup* openPopup(MultistoreyMainLayer& layer) {
  zk::BasePopup* found = nullptr;
  for (auto& c : layer.children())
    if (auto* p = dynamic_cast<zk::BasePopup*>(c.get()); p && p->isOpen()) found = p;
  return found;
}

// One end being resolved.
struct End {
  TouchEnd* end;
  const Selector* sel = nullptr;  // null: a screen point
  SceneObject* object = nullptr;  // Object and Role
  std::optional<eng::Vec2> fixed;  // Bar and Popup: a screen point of their own
  eng::Node* owner = nullptr;      // Bar and Popup: who must take the finger
  bool everFound = false;
  std::string why;
};

struct Probe {
  std::optional<eng::Vec2> point;
  std::string why;
};

// Candidate points of an object's visible part: its centre first, then a grid over the part of
// its interactive box on the screen, nearest that part's centre first.
std::vector<eng::Vec2> candidates(const eng::Rect& box, const eng::Rect& visible) {
  std::vector<eng::Vec2> out;
  if (visible.contains(box.center())) out.push_back(box.center());
  const float step = std::max(6.f, std::max(visible.size.width, visible.size.height) / 16);
  const int nx = std::max(1, int(std::ceil(visible.size.width / step)));
  const int ny = std::max(1, int(std::ceil(visible.size.height / step)));
  std::vector<eng::Vec2> grid;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      grid.push_back({visible.minX() + visible.size.width * (float(i) + 0.5f) / float(nx),
                      visible.minY() + visible.size.height * (float(j) + 0.5f) / float(ny)});
  const eng::Vec2 c = visible.center();
  std::stable_sort(grid.begin(), grid.end(), [c](eng::Vec2 a, eng::Vec2 b) { return a.distance(c) < b.distance(c); });
  out.insert(out.end(), grid.begin(), grid.end());
  return out;
}

Probe probe(End& e, MultistoreyMainLayer& layer, const std::vector<eng::Node*>& order) {
  Probe r;
  if (!e.sel) {
    r.point = screenPointToWorld(e.end->pos->point->first, e.end->pos->point->second);
    return r;
  }
  const eng::Rect screen = screenRect();
  switch (e.sel->kind) {
    case Selector::Kind::FloorPoint: {
      eng::Node* root = zk::OrviTool.rootNode();
      const eng::Vec2 p = root->convertToWorldSpace({e.sel->x, e.sel->y});
      if (!screen.contains(p)) r.why = "off the screen";
      else if (eng::Node* c = claimant(order, p); e.end->down && c != &layer) r.why = describe(c);
      else r.point = p;
      return r;
    }
    case Selector::Kind::Bar:
    case Selector::Kind::Popup: {
      eng::Node* c = claimant(order, *e.fixed);
      const bool ours = c == e.owner || (c && e.owner->isAncestorOf(c));
      if (e.end->down && !ours) r.why = describe(c);
      else r.point = e.fixed;
      return r;
    }
    case Selector::Kind::Object:
    case Selector::Kind::Role: {
      const eng::Rect box = e.object->getInteractiveBox();
      const eng::Rect visible = intersection(box, screen);
      if (visible.empty()) {
        r.why = "off the screen";
        return r;
      }
      eng::Node* blocker = nullptr;
      bool covered = false;
      for (eng::Vec2 p : candidates(box, visible)) {
        if (eng::Node* c = claimant(order, p); c != &layer) {
          blocker = c;
          continue;
        }
        if (layer.drag().touchTarget(p) != e.object) {
          covered = true;
          continue;
        }
        r.point = p;
        return r;
      }
      r.why = covered ? "covered by what lies over it" : describe(blocker);
      return r;
    }
  }
  return r;
}

// Scrolls the floor so that the scroll root stands at x (within its bounds); nothing else moves.
void scrollTo(MultistoreyMainLayer& layer, float x) {
  const float dx = x - layer._bg->position().x;
  if (dx != 0) layer.scrollBy(dx);
}

}  // namespace

std::string kindOf(const SceneObject& o) {
  if (o._myInfo) return o._myInfo->node;
  if (auto* st = dynamic_cast<const zk::StaticNode*>(&o)) return st->kind();
  return "";
}

std::vector<SceneObject*> houseObjects() {
  std::vector<SceneObject*> out;
  auto* layer = zk::OrviTool.mainLayer();
  if (!layer) return out;
  std::unordered_set<SceneObject*> seen;
  for (auto& o : zk::OrviTool.builtObjects())
    if (o && zk::ancestorOf<MultistoreyMainLayer>(o.get()) == layer && seen.insert(o.get()).second) out.push_back(o.get());
  std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
    if (auto* o = dynamic_cast<SceneObject*>(n); o && seen.insert(o).second) out.push_back(o);
    for (auto& c : n->children()) walk(c.get());
  };
  walk(layer);
  return out;
}

bool houseTakesTouches() {
  auto* layer = zk::OrviTool.mainLayer();
  if (!layer || layer->_noTouch || !layer->isRunning()) return false;
  for (eng::Node* n : eng::touches().beganOrder()) {
    if (n == layer) return true;
    // These claim only a part of the screen, or are the house's own (a popup); anything else
    // above the layer (a loading cover) lies over all of it.
    if (!dynamic_cast<zk::CharacterBar*>(n) && !dynamic_cast<zk::SpriteTouch*>(n) && !popupOf(n)) return false;
  }
  return false;
}

std::string resolveTouchEnds(std::vector<TouchEnd>& ends, bool mayScroll) {
  auto* layer = zk::OrviTool.mainLayer();
  eng::Node* root = zk::OrviTool.rootNode();
  if (!layer || !root || !layer->_bg) return "no house is open";

  // What each end names; what no scroll can mend fails at once.
  std::vector<End> list;
  // While the touch lock is on (a floor change moves the floor) nothing may scroll it either.
  bool pinned = !mayScroll || layer->_noTouch;
  for (TouchEnd& t : ends) {
    End e{&t};
    const std::string text = t.pos->text();
    if (!t.pos->selector) {
      pinned = true;  // a screen point keeps the floor where it is
      list.push_back(e);
      continue;
    }
    const Selector& s = *t.pos->selector;
    e.sel = &s;
    if (s.kind == Selector::Kind::Object || s.kind == Selector::Kind::Role) {
      int seen = 0;
      for (SceneObject* o : houseObjects()) {
        const bool match = s.kind == Selector::Kind::Role
                               ? o->isRole() && o->_categoryName == s.name
                               : kindOf(*o) == s.name && (!s.tag || o->_tag == *s.tag);
        if (match && ++seen == s.nth) {
          e.object = o;
          break;
        }
      }
      if (!e.object) return text + ": names nothing on this floor";
    } else if (s.kind == Selector::Kind::Bar) {
      auto bar = layer->_fixedNode.lock();
      if (!bar || !bar->isRunning()) return text + ": the character bar is not there";
      if (bar->isAway()) return text + ": the character bar is away";
      e.fixed = bar->iconCentre(s.name);
      if (!e.fixed) return text + ": the character bar has no icon '" + s.name + "'";
      e.owner = bar.get();
    } else if (s.kind == Selector::Kind::Popup) {
      zk::BasePopup* popup = openPopup(*layer);
      if (!popup) return text + ": no popup is open";
      e.fixed = popup->popupTarget(s.name);
      if (!e.fixed) return text + ": the open popup " + popup->popupKind() + " has no target '" + s.name + "'";
      e.owner = popup;
    }
    list.push_back(e);
  }

  // Scroll positions to try: where the floor is, then each end brought to the middle of the
  // screen, both together, and the whole range in quarter screens, nearest first.
  const float start = layer->_bg->position().x;
  const float lo = std::min(layer->minX, layer->maxX), hi = layer->maxX;
  std::vector<float> xs{start};
  if (!pinned) {
    std::vector<float> centres;
    for (End& e : list) {
      if (!e.sel) continue;
      if (e.object) centres.push_back(e.object->getInteractiveBox().midX());
      else if (e.sel->kind == Selector::Kind::FloorPoint) centres.push_back(root->convertToWorldSpace({e.sel->x, e.sel->y}).x);
    }
    for (float c : centres) xs.push_back(start + zk::V.w_2 - c);
    if (centres.size() == 2) xs.push_back(start + zk::V.w_2 - (centres[0] + centres[1]) / 2);
    std::vector<float> sweep;
    for (float x = hi; x > lo; x -= zk::V.w / 4) sweep.push_back(x);
    sweep.push_back(lo);
    std::stable_sort(sweep.begin(), sweep.end(), [start](float a, float b) { return std::abs(a - start) < std::abs(b - start); });
    xs.insert(xs.end(), sweep.begin(), sweep.end());
  }
  std::vector<float> tried;
  const std::vector<eng::Node*> order = eng::touches().beganOrder();
  for (float x : xs) {
    if (!pinned) x = std::clamp(x, lo, hi);
    if (std::any_of(tried.begin(), tried.end(), [x](float t) { return std::abs(t - x) < 0.5f; })) continue;
    tried.push_back(x);
    scrollTo(*layer, x);
    bool all = true;
    std::vector<eng::Vec2> points;
    for (End& e : list) {
      Probe p = probe(e, *layer, order);
      if (p.point) {
        e.everFound = true;
        points.push_back(*p.point);
        continue;
      }
      all = false;
      // The first reason other than being off the screen says most.
      if (e.why.empty() || (e.why == "off the screen" && p.why != e.why)) e.why = p.why;
    }
    if (all) {
      for (size_t i = 0; i < list.size(); ++i) list[i].end->world = points[i];
      return "";
    }
  }
  scrollTo(*layer, start);
  for (End& e : list) {
    if (e.everFound) continue;
    std::string why = e.why;
    if (pinned && why == "off the screen")
      why += !mayScroll         ? "; the floor does not scroll while a finger is held"
             : layer->_noTouch ? "; the floor does not scroll while touches are locked"
                               : "; the screen point of the other end keeps the floor from scrolling";
    return e.end->pos->text() + ": nothing of it can be touched (" + why + ")";
  }
  return "the two ends cannot be on the screen together: " + list[0].end->pos->text() + " and " +
         list[1].end->pos->text();
}

}  // namespace lavira
