/*
 * Sets up a drawing board with three option bars and decides what a tapped or dragged bar entry
 * does to it. Bar 1 yields pens, of which one at a time is current through the weak `_pen`; bars 2
 * and 3 yield pictures that are stamped where they are released. The factories registered at the
 * bottom make the nodes the cells drag out, and a release comes back through uiEvent(), whose
 * result tells whether the popup took it. The board's image goes to one stored file when the popup
 * quits or is cleaned up, with `saved_` keeping the two from writing twice.
 */
#include "app/lavira/node/draw/DrawPopup.h"

#include <cmath>
#include <cstdio>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_drawPaper.h"
#include "app/lavira/node/draw/DrawMove.h"
#include "engine/engine.h"
#include "zk/datadir.h"
#include "zk/globals.h"

namespace lavira {

DrawPopup::DrawPopup(std::string frameName, eng::Node* layer) : OptionBarPopup(std::move(frameName)), _layer(layer) {
  setName(TAG);
}

std::shared_ptr<DrawItem> DrawPopup::makeCell(int barId, int id) {
  zk::BaseItem::Params p;
  p.imgName = kGrid;
  p.image = barId == 1 ? DrawPen::picture(id) : DrawMove::picture(barId, id);
  p.id = id;
  p.barId = barId;
  p.popup = this;
  // Dragged pens and pictures belong to the popup and go with it.
  p.layer = this;
  return zk::BaseItem::create<DrawItem>(p);
}

void DrawPopup::onRender() {
  BasePopup::onRender();
  // Without a frame the board stays null and `_bars` empty, which is why the methods below test
  // `_drawBoard` before using it.
  if (!_frame) return;
  loadButton();
  // Set before the board is created, since the index is handed to Draw::create() as the drawing to
  // start from.
  if (zk::IO.exists(Draw::drawingPath(kStoredNumber))) _inComingIndex = kStoredNumber;
  _drawBoard = Draw::create({_layer, this, _inComingIndex});
  _drawBoard->setPosition(kBoardAt);
  _frame->addChild(_drawBoard, kBoardZ);

  for (int barId = 1; barId <= 3; ++barId) {
    zk::BaseScrollview::Params bp;
    bp.showNum = kShowNum;
    bp.id = barId;
    const int options = barId == 1 ? DrawPen::kPens : kPictures;
    for (int id = 1; id <= options; ++id) bp.items.push_back(makeCell(barId, id));
    auto bar = zk::BaseScrollview::create<DrawScrollview>(std::move(bp));
    // Bar 2 takes entry 0 of the picture places (x 790) and bar 3 entry 1 (x 920).
    bar->setPosition(barId == 1 ? kPenBarAt : kPictureBarAt[barId - 2]);
    _frame->addChild(bar, kBarZ);
    _bars.push_back(bar);
  }
}

DrawPen* DrawPopup::livePen() const {
  auto pen = _pen.lock();
  // Something may still hold a pen that has quit or left the tree, so a live pointer alone does
  // not make it the current pen.
  if (!pen || pen->quitted() || !pen->parent()) return nullptr;
  return pen.get();
}

DrawPen::Ptr DrawPopup::makePen(int id) {
  return DrawPen::make({this, this, _drawBoard.get(), id, true});
}

void DrawPopup::setPen(const DrawPen::Ptr& pen) {
  auto old = _pen.lock();
  // Setting the same pen again must not make it quit, hence the comparison.
  if (old && old != pen && old->parent()) old->quit();
  _pen = pen;
}

bool DrawPopup::overBoard(eng::Vec2 world) const {
  return _drawBoard && _drawBoard->worldBoundingBox().contains(world);
}

std::optional<bool> DrawPopup::uiEvent(int barId, int id, const eng::Node::Ptr& moveNode) {
  if (barId == 1) {
    auto pen = std::dynamic_pointer_cast<DrawPen>(moveNode);
    if (moveNode) {
      // Released over the board, the pen rests there as the current pen.
      const bool taken = pen && isOpen() && overBoard(pen->_touchPos);
      // A refused pen stops being current, but a different pen set in the meantime is left alone.
      if (!taken && pen && _pen.lock() == pen) _pen.reset();
      return taken;
    }
    // A tap: that pen is the current one, resting at the board's right edge.
    auto made = makePen(id);
    if (!made || !_drawBoard) return false;
    made->_canTouch = true;
    addChild(made, zk::BaseItem::kMoveZ);
    const eng::Size s = _drawBoard->contentSize();
    // For a board 600 wide and 400 high this is its local point (600, 200), turned into world
    // space because `_touchPos` and moveTipTo() work there.
    made->_touchPos = _drawBoard->convertToWorldSpace({s.width, s.height / 2});
    made->moveTipTo(made->_touchPos);
    setPen(made);
    return true;
  }
  if (barId == 2 || barId == 3) {
    if (!moveNode) return false;  // a tap on a picture selects nothing
    auto picture = std::dynamic_pointer_cast<DrawMove>(moveNode);
    if (!picture || !isOpen() || !_drawBoard) return false;
    const eng::Vec2 at = picture->worldPosition();
    // The stamp is tried only over the board; if it fails, the picture stays in the tree and the
    // release counts as refused.
    if (!overBoard(at) || !_drawBoard->creatImg(picture->_imagePath, at)) return false;
    picture->removeFromParent();
    return true;
  }
  return std::nullopt;
}

// The id passed in is ignored: the highlight is worked out from livePen(), so `_pen` must be up to
// date before this is called. Cells of bars 2 and 3 get the plain grid.
void DrawPopup::updateTouchItem(int barId, std::optional<int>) {
  const DrawPen* pen = livePen();
  for (auto& bar : _bars) {
    if (bar->_id != barId) continue;
    for (auto& cell : bar->_items)
      cell->display(barId == 1 && pen && pen->_id == cell->_id ? DrawItem::kTouchedGrid : kGrid);
  }
}

std::vector<zk::BaseScrollview*> DrawPopup::optionBars() const {
  std::vector<zk::BaseScrollview*> out;
  for (auto& b : _bars) out.push_back(b.get());
  return out;
}

bool DrawPopup::saveDrawing() {
  // Set before the attempt, so a save that fails in quit() is not repeated by onCleanup().
  saved_ = true;
  if (!_drawBoard || !_drawBoard->_render || !_drawBoard->_render->image()) return false;
  const std::string path = Draw::drawingPath(kStoredNumber);
  std::string bytes, error;
  if (!_drawBoard->_render->image()->encodePNG(&bytes, &error) || !zk::writeFileAtomic(path, bytes, &error)) {
    eng::engine().reportError("DrawPopup: the drawing cannot be written to " + path + ": " + error +
                              "; the drawing stored before is kept");
    return false;
  }
  // The cached texture goes before the papers are refreshed, so that loading this path again reads
  // the new file.
  zk::R.unloadTexture(path);
  if (Main* m = Main::current()) S_drawPaper::refreshAll(m);
  return true;
}

void DrawPopup::quit() {
  if (isOpen() && !saved_) saveDrawing();
  OptionBarPopup::quit();
}

void DrawPopup::onCleanup() {
  // Taken away while open (the house closed): the drawing is kept all the same.
  if (!saved_ && isOpen()) saveDrawing();
  OptionBarPopup::onCleanup();
}

zk::Json DrawPopup::popupState() const {
  const DrawPen* pen = livePen();
  zk::Json s = zk::Json::object();
  s["pen"] = pen ? zk::Json(pen->_id) : zk::Json(nullptr);
  const auto from = _drawBoard ? _drawBoard->startedFrom() : std::nullopt;
  s["startedFrom"] = from ? zk::Json(*from) : zk::Json(nullptr);
  s["strokes"] = _drawBoard ? _drawBoard->strokes() : 0;
  s["erases"] = _drawBoard ? _drawBoard->erases() : 0;
  s["pictures"] = _drawBoard ? _drawBoard->pictures() : 0;
  auto share = [](double v) { return std::round(v * 10000) / 10000; };
  s["ink"] = _drawBoard ? share(_drawBoard->ink()) : 0.0;
  s["cleared"] = _drawBoard ? share(_drawBoard->cleared()) : 0.0;
  return s;
}

std::optional<eng::Vec2> DrawPopup::popupTarget(const std::string& name) const {
  if (name.rfind("board:", 0) == 0) {
    float x = 0, y = 0;
    char tail = 0;
    // The trailing %c catches leftovers: "board:10,20" gives 2 matches and is accepted,
    // "board:10,20x" gives 3 and is refused.
    if (!_drawBoard || std::sscanf(name.c_str() + 6, "%f,%f%c", &x, &y, &tail) != 2) return std::nullopt;
    // %f also reads "nan" and "inf", which are no points on the board.
    if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    return _drawBoard->convertToWorldSpace({x, y});
  }
  return OptionBarPopup::popupTarget(name);
}

namespace {

// Runs during static initialisation, so both classes are registered without a call from elsewhere;
// the constant only gives the lambda a place to run.
const bool kMoveNodes = [] {
  moveNodeClasses().add("DrawPen", [](const MoveNodeParams& p) -> eng::Node::Ptr {
    auto* popup = dynamic_cast<DrawPopup*>(p.popup);
    if (!popup) return nullptr;
    auto pen = popup->makePen(p.id);
    if (!pen) return nullptr;
    pen->_canTouch = true;
    // The pen becomes current as soon as it is dragged out, so the former one quits even if this
    // one is later refused.
    popup->setPen(pen);
    return pen;
  });
  moveNodeClasses().add("DrawMove", [](const MoveNodeParams& p) -> eng::Node::Ptr {
    if (p.barId != 2 && p.barId != 3) return nullptr;
    return std::make_shared<DrawMove>(DrawMove::Params{p.barId, p.id, p.popup, p.layer});
  });
  return true;
}();

const PopupRegistration kDrawPopupClass("DrawPopup", [](Main& layer, const zk::Json& params) {
  const std::string frame = params.contains("frameName") && params["frameName"].is_string()
                                ? params["frameName"].get<std::string>()
                                : DrawPopup::kFrame;
  return std::static_pointer_cast<zk::BasePopup>(zk::BasePopup::create<DrawPopup>(frame, &layer));
});

}  // namespace

}  // namespace lavira
