// BaseScrollview: an upright option bar. Its cells (BaseItem) stand `_itemsSpace` apart from
// the top inside a clipping window `_mclip`, scrolled by a finger between its bounds; a cell
// outside the window takes no touches, nor does any cell while the bar's `_canTouch` is false,
// its touch is unbound, or it is hidden. Subclasses may replace the two building steps:
// loadDisplay (the bar's size) and loadClippingNode (the window and the spacing).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/clipping_node.h"
#include "engine/node.h"
#include "zk/base_item.h"

namespace zk {

class BaseScrollview : public eng::Node {
 public:
  using Ptr = std::shared_ptr<BaseScrollview>;

  static constexpr int kClipZ = 5;
  static constexpr double kCloseGapSeconds = 0.2;
  static constexpr double kGrowSeconds = 0.2;

  struct Params {
    eng::Size contentSize;
    std::vector<BaseItem::Ptr> items;
    int showNum = 4;
    bool needAutoScroll = false;  // kept for the popups that give it; no bar acts on it
    int id = 1;
  };

  // Makes a bar of type T and builds it (loadDisplay, loadClippingNode, the cells).
  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    b->build();
    return b;
  }

  explicit BaseScrollview(Params p);

  eng::Size _contentSize;
  std::vector<BaseItem::Ptr> _items;
  int _showNum = 4;
  bool _needAutoScroll = false;
  int _id = 1;
  float _itemsSpace = 0;  // 0 until loadClippingNode sets it
  eng::ClippingNode::Ptr _mclip;
  bool _canTouch = true;

  virtual void loadDisplay();
  virtual void loadClippingNode();

  void bindTouch() { bound_ = true; }
  void unbindTouch() { bound_ = false; }
  bool isTouchBound() const { return bound_; }
  // Whether its cells may take a finger now.
  bool takesTouches() const;
  // Whether a world point lies in the window (on the stencil's picture).
  bool inWindow(eng::Vec2 world) const;

  // A new cell at the end, growing in from scale 0; the bar scrolls to show it.
  void addItemFromScrollView(const BaseItem::Ptr& cell);
  // Takes a cell out; the cells below move up into the gap.
  void removeItem(BaseItem* cell);
  BaseItem::Ptr item(int id) const;

  // Scrolling: 0 shows the first cells; at most maxScroll().
  float scrollOffset() const { return offset_; }
  void setScrollOffset(float offset);
  float maxScroll() const;
  // Scrolls cell `id` fully into the window; the world centre of its visible part, or nullopt
  // when the bar has no such cell or is not shown.
  std::optional<eng::Vec2> cellPoint(int id);

  // The bar's local y per world point along it (its scale on screen).
  float worldScaleY() const;

 protected:
  void build();
  eng::Node::Ptr container_;  // the cells; moved by the scroll

 private:
  eng::Vec2 slotOf(size_t index) const;
  void layout(bool animated);
  float offset_ = 0;
  bool bound_ = true;
};

}  // namespace zk
