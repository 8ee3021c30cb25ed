// DrawMove: a picture dragged out of the drawing popup's picture bars (2 and 3). It shows the
// picture `_imagePath` that the popup stamps onto the board when it is released over it.
#pragma once

#include <memory>
#include <string>

#include "zk/sprite_touch.h"

namespace lavira {

class DrawMove : public zk::SpriteTouch {
 public:
  using Ptr = std::shared_ptr<DrawMove>;
  struct Params {
    int barId = 2;
    int id = 1;
    eng::Node* popup = nullptr;
    eng::Node* layer = nullptr;
  };
  // "floor1/static/popup/draw/" + bar + "/" + option + ".png", from the numbers alone.
  static std::string picture(int barId, int id);

  explicit DrawMove(const Params& p);

  int _barId = 2;
  int _id = 1;
  std::string _imagePath;
  eng::Node* _layer = nullptr;

 private:
  std::weak_ptr<eng::Node> popup_;
};

}  // namespace lavira
