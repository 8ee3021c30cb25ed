/*
 * Keeps a scaled sprite of the stored drawing on the sheet, and opens the drawing popup on launch.
 * refresh does the work: loadOther calls it for this sheet, and refreshAll for each sheet in a
 * tree. _drawing and showing_ change together there, so sceneState gives a number only while a
 * drawing is up.
 */
#include "app/lavira/node/S_drawPaper.h"

#include <algorithm>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/draw/Draw.h"
#include "app/lavira/node/draw/DrawPopup.h"
#include "engine/image.h"
#include "zk/datadir.h"
#include "zk/globals.h"

namespace lavira {

S_drawPaper::S_drawPaper(zk::EntryPtr info) : MiniGameEntry(std::move(info)) {
  _categoryName = "s_drawPaper";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_drawPaper::loadOther() { refresh(); }

void S_drawPaper::refresh() {
  // The old sprite goes first, so each early return below leaves a bare sheet with showing_ empty.
  if (_drawing) _drawing->removeFromParent();
  _drawing = nullptr;
  showing_.reset();
  const int n = DrawPopup::kStoredNumber;
  const std::string path = Draw::drawingPath(n);
  if (!zk::IO.exists(path)) return;
  // Read here rather than through the picture cache: a drawing that does not decode shows the
  // bare paper (the board reports it when it is opened).
  const std::optional<std::string> bytes = zk::readWholeFile(path);
  eng::ImagePtr img = bytes ? eng::Image::decode(bytes->data(), bytes->size()) : nullptr;
  if (!img || img->width() <= 0 || img->height() <= 0) return;
  const eng::Size s = contentSize();
  // The smaller ratio keeps the whole drawing inside the sheet undistorted: a 400 by 200 image on
  // a 100 by 100 sheet gets 0.25, not 0.5.
  const float fit = std::min(s.width / static_cast<float>(img->width()), s.height / static_cast<float>(img->height()));
  _drawing = eng::Sprite::create(img);
  _drawing->setName("drawing");
  _drawing->setScale(fit);
  _drawing->setPosition(s.width / 2, s.height / 2);
  addChild(_drawing, kDrawingZ);
  showing_ = n;
}

void S_drawPaper::refreshAll(eng::Node* root) {
  if (!root) return;
  if (auto* paper = dynamic_cast<S_drawPaper*>(root)) paper->refresh();
  for (const auto& c : root->children()) refreshAll(c.get());
}

zk::Json S_drawPaper::sceneState() const {
  return {{"drawing", showing_ ? zk::Json(*showing_) : zk::Json(nullptr)}};
}

std::shared_ptr<zk::BasePopup> S_drawPaper::launch(Main& layer) { return layer.loadDrawPopup(); }

ZK_REGISTER_KIND(S_drawPaper);

}  // namespace lavira
