/*
 * Stands a column of cells in a container under a clipping node and scrolls by moving that
 * container, not the cells. build() makes the size, the window and the container in that order,
 * then places the cells by their index in `_items`, so the vector's order is the order on screen.
 * Adding or removing a cell ends in setScrollOffset, which fits offset_ to the new cell count.
 */
#include "zk/base_scrollview.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/shapes.h"

namespace zk {

BaseScrollview::BaseScrollview(Params p)
    : _contentSize(p.contentSize),
      _items(std::move(p.items)),
      _showNum(p.showNum),
      _needAutoScroll(p.needAutoScroll),
      _id(p.id) {
  setAnchorPoint({0.5f, 0.5f});
  // Null cells are dropped here because the loops below dereference the items unchecked.
  std::erase(_items, nullptr);
}

void BaseScrollview::build() {
  loadDisplay();
  loadClippingNode();
  // Without a window container_ stays null, and addItemFromScrollView then does nothing.
  if (!_mclip) return;
  container_ = eng::Node::create();
  container_->setAnchorPoint({0, 0});
  _mclip->addChild(container_);
  for (auto& cell : _items) container_->addChild(cell);
  layout(false);
}

void BaseScrollview::loadDisplay() { setContentSize(_contentSize); }

void BaseScrollview::loadClippingNode() {
  // A spacing already set is kept. Otherwise height 400 with _showNum 4 gives 100; a _showNum of 0
  // counts as 1, avoiding a division by zero.
  if (_itemsSpace <= 0) _itemsSpace = _contentSize.height / static_cast<float>(std::max(1, _showNum));
  auto stencil = eng::ColorRect::create(_contentSize);
  stencil->setAnchorPoint({0, 0});
  _mclip = eng::ClippingNode::create(stencil);
  _mclip->setAnchorPoint({0, 0});
  _mclip->setContentSize(_contentSize);
  addChild(_mclip, kClipZ);
}

bool BaseScrollview::takesTouches() const { return _canTouch && bound_ && isVisible() && scaleX() != 0 && scaleY() != 0; }

bool BaseScrollview::inWindow(eng::Vec2 world) const {
  if (!_mclip || !_mclip->stencil()) return false;
  // The stencil hangs in no tree: its own space is the window's.
  return !_mclip->stencil()->isTransparentAt(_mclip->convertToNodeSpace(world));
}

eng::Vec2 BaseScrollview::slotOf(size_t index) const {
  // With height 400 and spacing 100, cell 0 stands at y 350, cell 3 at 50 and cell 4 at -50, below
  // the window until the container is lifted.
  return {_contentSize.width / 2, _contentSize.height - _itemsSpace * (static_cast<float>(index) + 0.5f)};
}

void BaseScrollview::layout(bool animated) {
  for (size_t i = 0; i < _items.size(); ++i) {
    if (animated) _items[i]->line({{"moveTo", kCloseGapSeconds, slotOf(i)}});
    else _items[i]->setPosition(slotOf(i));
  }
  setScrollOffset(offset_);
}

float BaseScrollview::maxScroll() const {
  return std::max(0.f, _itemsSpace * static_cast<float>(_items.size()) - _contentSize.height);
}

void BaseScrollview::setScrollOffset(float offset) {
  offset_ = std::clamp(offset, 0.f, maxScroll());
  if (container_) container_->setPosition(0, offset_);
}

float BaseScrollview::worldScaleY() const {
  // Subtracting two converted points cancels the bar's position and leaves its scale: a bar drawn
  // at half size gives 2.
  const eng::Vec2 a = convertToNodeSpace({0, 0}), b = convertToNodeSpace({0, 1});
  return (b - a).length();
}

BaseItem::Ptr BaseScrollview::item(int id) const {
  for (auto& c : _items)
    if (c->_id == id) return c;
  return nullptr;
}

void BaseScrollview::addItemFromScrollView(const BaseItem::Ptr& cell) {
  if (!cell || !container_) return;
  if (std::find(_items.begin(), _items.end(), cell) != _items.end()) return;
  if (cell->parent()) cell->removeFromParent(false);
  _items.push_back(cell);
  container_->addChild(cell);
  cell->setPosition(slotOf(_items.size() - 1));
  cell->setScale(0);
  cell->line({{"scaleTo", kGrowSeconds, 1}});
  setScrollOffset(maxScroll());  // the new cell is the last one
}

void BaseScrollview::removeItem(BaseItem* cell) {
  auto it = std::find_if(_items.begin(), _items.end(), [cell](const BaseItem::Ptr& c) { return c.get() == cell; });
  if (it == _items.end()) return;
  // Keeps the cell alive after `_items` lets go of it, until it has left its parent.
  auto keep = *it;
  _items.erase(it);
  keep->removeFromParent();
  layout(true);
}

std::optional<eng::Vec2> BaseScrollview::cellPoint(int id) {
  if (!isRunning() || !_mclip) return std::nullopt;
  for (const eng::Node* n = this; n; n = n->parent())
    if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return std::nullopt;
  size_t index = _items.size();
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i]->_id == id) index = i;
  if (index == _items.size()) return std::nullopt;
  const float h = _contentSize.height;
  // Capped at half the window, so the lower bound of the clamp below cannot pass the upper one;
  // for a taller cell the two meet.
  const float half = std::min(_items[index]->contentSize().height / 2, h / 2);
  const float y = _items[index]->position().y;
  // With h 400, a cell 100 high at y -50 allows offsets 100 to 400, so 0 becomes 100; an offset
  // already in range stays.
  setScrollOffset(std::clamp(offset_, half - y, h - half - y));
  // The visible part: the cell's box inside the window's.
  const eng::Rect cell = _items[index]->worldBoundingBox();
  const eng::Rect window = _mclip->worldBoundingBox();
  const float x0 = std::max(cell.minX(), window.minX()), x1 = std::min(cell.maxX(), window.maxX());
  const float y0 = std::max(cell.minY(), window.minY()), y1 = std::min(cell.maxY(), window.maxY());
  if (x0 >= x1 || y0 >= y1) return std::nullopt;
  return eng::Vec2{(x0 + x1) / 2, (y0 + y1) / 2};
}

}  // namespace zk
