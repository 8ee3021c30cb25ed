// Touches: fingers from SDL (mouse as one finger, touch events as fingers) or from a program
// (tests, scripted sessions), dispatched to listeners on nodes, topmost node first.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/node.h"

union SDL_Event;

namespace eng {

struct Touch {
  int id = 0;
  Vec2 location;       // world point (y up)
  Vec2 start;          // where the finger went down
  Vec2 previous;       // location at the previous event
};

// A listener belongs to a node: it hears touches only while the node is running and visible
// (with all its ancestors). The first listener whose onBegan returns true owns the finger
// until it ends; the others never hear of it.
struct TouchListener {
  std::function<bool(Touch&)> onBegan;
  std::function<void(Touch&)> onMoved;
  std::function<void(Touch&)> onEnded;
  std::function<void(Touch&)> onCancelled;  // defaults to onEnded when empty
};

class TouchDispatcher {
 public:
  // Screen points are y-down pixels of the window; world is y-up design points.
  void setScreen(Size windowPixels, Size designSize);
  Vec2 screenToWorld(Vec2 screen) const;
  Vec2 worldToScreen(Vec2 world) const;

  // Scene-graph listeners: the topmost node in drawing order hears first.
  void addListener(Node* node, TouchListener listener);
  void removeListener(Node* node);
  // A listener that hears after every node listener (the drag system's floor, say).
  void setFallback(TouchListener listener) { fallback_ = std::move(listener); }

  // Programmatic touches in world points.
  void began(int id, Vec2 world);
  void moved(int id, Vec2 world);
  void ended(int id, Vec2 world);
  void cancelled(int id);
  // SDL events: mouse left button as finger 0, touch fingers as 1 + their index.
  // Returns true when the event was a touch.
  bool handleSdlEvent(const SDL_Event& e);

  // The nodes whose listeners a finger going down now would be offered to, in that order
  // (topmost first; shown and running, with an onBegan). Asks none of them (script selectors).
  std::vector<Node*> beganOrder() const;

  bool isDown(int id) const;
  size_t activeCount() const { return active_.size(); }
  void cancelAll();
  void reset();

 private:
  struct Entry {
    std::weak_ptr<Node> node;
    Node* raw;
    TouchListener listener;
  };
  struct Active {
    Touch touch;
    std::weak_ptr<Node> owner;  // expired owner: the fallback, or nobody
    Node* ownerRaw = nullptr;
    bool fallback = false;
  };
  Entry* find(Node* n);
  std::vector<Node*> hitOrder() const;
  Active* active(int id);
  void finish(int id, Vec2 world, bool cancelled);

  std::vector<Entry> entries_;
  std::vector<Active> active_;
  TouchListener fallback_;
  Size window_{1024, 768}, design_{1024, 768};
  std::vector<std::pair<int64_t, int>> fingerIds_;  // SDL finger id -> our id
};

TouchDispatcher& touches();

}  // namespace eng
