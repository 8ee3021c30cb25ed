/*
 * Builds the picture's path from the bar and option numbers, and holds the popup weakly so the
 * dragged node never keeps it alive.
 */
#include "app/lavira/node/draw/DrawMove.h"

namespace lavira {

std::string DrawMove::picture(int barId, int id) {
  return "floor1/static/popup/draw/" + std::to_string(barId) + "/" + std::to_string(id) + ".png";
}

DrawMove::DrawMove(const Params& p)
    : SpriteTouch(picture(p.barId, p.id)), _barId(p.barId), _id(p.id), _imagePath(picture(p.barId, p.id)), _layer(p.layer) {
  setName("DrawMove");
  unbindTouch();
  if (p.popup) popup_ = p.popup->weak_from_this();
}

}  // namespace lavira
