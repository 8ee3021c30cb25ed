/*
 * Builds the cake and its four option bars, and turns what the cells report into changes of the
 * cake. A tap or a drop reaches uiEvent, which checks that the popup is open and the cake
 * unfinished, then calls the cake and answers whether the dragged node was taken; the cell then
 * asks updateTouchItem to redraw its bar. Quitting finishes the cake before the base class closes
 * the popup. The state and target queries only read from the cake.
 */
#include "app/lavira/node/popup/CakePopup.h"

#include <cstdio>

#include "app/lavira/layer/MainLayer.h"
#include "engine/engine.h"

namespace lavira {

CakePopup::CakePopup(std::string frameName, CakeRecipe recipe, float size)
    : OptionBarPopup(std::move(frameName)), _recipe(std::move(recipe)), _size(size) {
  setName(TAG);
  _frameScale = size;
}

std::string CakePopup::optionPicture(int barId, int id) {
  switch (barId) {
    // A shape cell shows the plain cake of that shape, not the token that a drag makes.
    case 1: return Cake::picture(id, 0);
    default: return CakeMove::picture(barId, id);
  }
}

void CakePopup::onRender() {
  BasePopup::onRender();
  if (!_frame) return;
  loadButton();
  // The cake's layer is the popup: the cells put their dragged nodes on it too.
  _cakeNode = Cake::create({1, this, this, _recipe});
  _cakeNode->setPosition(kCakeAt);
  _frame->addChild(_cakeNode, kCakeZ);
  // The handle the cells lock to reach the cake, so it is set before they exist.
  _cake = _cakeNode;
  for (int b = 1; b <= 4; ++b) {
    zk::BaseScrollview::Params bp{kBarSize, {}, kOptions, false, b};
    for (int i = 1; i <= kOptions; ++i) {
      zk::BaseItem::Params c;
      c.imgName = kGrid;
      c.image = optionPicture(b, i);
      c.id = i;
      c.barId = b;
      c.popup = this;
      bp.items.push_back(zk::BaseItem::create<CakeItem>(c));
    }
    auto bar = zk::BaseScrollview::create<zk::BaseScrollview>(std::move(bp));
    bar->setPosition(kBarX[b - 1], kBarY);
    _frame->addChild(bar, kBarZ);
    // Bars are pushed in the order 1 to 4, because updateTouchItem finds bar b at index b - 1.
    _bars.push_back(bar);
  }
  for (int b = 1; b <= 4; ++b) updateTouchItem(b);
}

void CakePopup::quit() {
  // Read before the base quit changes the state. Clearing _canTouch stops taps on the cells and
  // the lifting of decorations while the popup closes.
  if (isOpen() && _cakeNode) {
    _canTouch = false;
    // Finished as the closing starts: the photo now, the hand-over on the main layer.
    eng::engine().guard([&] { _cakeNode->cakeOver(); });
  }
  OptionBarPopup::quit();
}

bool CakePopup::overCake(const eng::Node& node) const {
  // Tests only the centre of the node against the cake's bounding rectangle, so a bowl that merely
  // overlaps the edge is refused.
  return _cakeNode && _cakeNode->worldBoundingBox().contains(node.worldBoundingBox().center());
}

eng::Vec2 CakePopup::cakePoint(const eng::Node& node) const {
  const eng::Rect b = node.worldBoundingBox();
  return _cakeNode ? _cakeNode->convertToNodeSpace({b.midX(), b.minY()}) : eng::Vec2{};
}

// Serves both a fresh drop from the bar and a lifted decoration put back. A null node, as a failed
// cast gives, is refused. The fit may shift pos in place, and the decoration is added at that
// shifted point.
bool CakePopup::placeDecoration(const std::shared_ptr<CakeMove>& node) {
  if (!node || !_cakeNode || _cakeNode->_isOver || !isOpen()) return false;
  eng::Vec2 pos = cakePoint(*node);
  // Fitted as it will stand on the cake (scale 1 there), not at its dragged size.
  const float scale = (_cakeNode->convertToWorldSpace({1, 0}) - _cakeNode->convertToWorldSpace({0, 0})).length();
  const float width = scale > 0 ? node->contentSize().width * scale : 0;
  if (width <= 0 || !_cakeNode->fitWidth(width, pos)) return false;
  _cakeNode->addDecoration(node, pos);
  return true;
}

std::optional<bool> CakePopup::uiEvent(int barId, int id, const eng::Node::Ptr& moveNode) {
  // No value means the bar is unknown, unlike false, which refuses the drop; the cell treats both
  // as refused.
  if (barId < 1 || barId > 4) return std::nullopt;
  // Once finishing has begun nothing changes the cake.
  if (!_cakeNode || _cakeNode->_isOver || !isOpen()) return !moveNode;
  if (id < 1 || id > kOptions) return false;
  switch (barId) {
    case 1:
      if (moveNode && !overCake(*moveNode)) return false;
      _cakeNode->changeCake(id);
      return true;
    case 2:
      if (moveNode) {
        auto bowl = std::dynamic_pointer_cast<eng::Sprite>(moveNode);
        // Refused before the cake is touched, so a bowl let go elsewhere leaves the colour as it
        // was.
        if (!bowl || !overCake(*bowl)) return false;
        _cakeNode->changeCakeColor(id, bowl);
        return true;
      }
      _cakeNode->changeCakeColor(id, nullptr);
      return true;
    case 3:
      // Accepted wherever the bag is let go: piping was settled earlier by the cell's dwell check,
      // and the bag fades by itself once released.
      if (auto bag = std::dynamic_pointer_cast<CakeMove>(moveNode)) bag->release();
      return true;
    default:
      // A tapped decoration has no place to stand, so nothing happens, yet the answer is not a
      // refusal.
      if (!moveNode) return true;
      return placeDecoration(std::dynamic_pointer_cast<CakeMove>(moveNode));
  }
}

void CakePopup::updateTouchItem(int barId, std::optional<int>) {
  if (barId < 1 || barId > static_cast<int>(_bars.size()) || !_cakeNode) return;
  for (auto& cell : _bars[barId - 1]->_items) {
    // Colour 0, the plain cake, matches no cell, as ids start at 1. Bars 3 and 4 have no chosen
    // cell, so this just clears the touched grid there.
    const bool chosen = (barId == 1 && cell->_id == _cakeNode->_id) || (barId == 2 && cell->_id == _cakeNode->_colorId);
    cell->display(chosen ? kGridChosen : kGrid);
  }
}

zk::Json CakePopup::popupState() const {
  const char* phase = "built";
  switch (state()) {
    case State::Opening: phase = "opening"; break;
    case State::Open: phase = "open"; break;
    case State::Closing: phase = "closing"; break;
    case State::Closed: phase = "closed"; break;
    default: break;
  }
  // Until onRender has made the cake there is only a phase to report.
  if (!_cakeNode) return {{"phase", phase}};
  const CakeRecipe r = _cakeNode->recipe();
  return {{"phase", phase},
          {"shape", r.id},
          {"color", r.colorId},
          {"cream", r.creamJson()},
          {"decorations", r.decJson()},
          {"pouring", _cakeNode->pouring()},
          {"piping", _cakeNode->piping()},
          {"over", _cakeNode->_isOver}};
}

std::optional<eng::Vec2> CakePopup::popupTarget(const std::string& name) const {
  if (name == "cake") {
    if (_cakeNode && _cakeNode->isRunning()) return _cakeNode->worldBoundingBox().center();
    return std::nullopt;
  }
  if (name.rfind("spot:", 0) == 0) {
    int n = 0;
    char tail = 0;
    // The extra %c catches trailing text: "spot:3" converts one item and passes, "spot:3x"
    // converts two and "spot:" none, so both give no target.
    if (!_cakeNode || std::sscanf(name.c_str() + 5, "%d%c", &n, &tail) != 1) return std::nullopt;
    return _cakeNode->spotWorld(n);
  }
  return OptionBarPopup::popupTarget(name);
}

std::vector<zk::BaseScrollview*> CakePopup::optionBars() const {
  std::vector<zk::BaseScrollview*> out;
  // Plain pointers, valid only as long as _bars keeps the bars.
  for (auto& b : _bars) out.push_back(b.get());
  return out;
}

static const PopupRegistration kCakePopupClass("CakePopup", [](Main&, const zk::Json& params) {
  // A missing key becomes a null Json, which leaves CakeRecipe::read to deal with absent and
  // malformed values alike.
  auto get = [&](const char* key) -> zk::Json { return params.contains(key) ? params[key] : zk::Json(); };
  const std::string frame =
      params.contains("frameName") && params["frameName"].is_string() ? params["frameName"].get<std::string>() : CakePopup::kFrame;
  CakeRecipe recipe =
      CakeRecipe::read(get("cakeId"), get("cakeColorId"), get("cakeCreamInfoTb"), get("cakeDecInfoTb"), "CakePopup");
  return std::static_pointer_cast<zk::BasePopup>(zk::BasePopup::create<CakePopup>(frame, std::move(recipe)));
});

}  // namespace lavira
