#include "app/lavira/item/D_foodCake.h"

#include <cmath>

#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/static_node.h"
#include "zk/tool.h"

namespace lavira {

D_foodCake::D_foodCake(zk::EntryPtr info) : DynamicNode(std::move(info)) {
  _imgName = kNoPhoto;  // the entry's imgName is never read: the photo is found by its number
  if (!_myInfo) return;
  const zk::Json& v = _myInfo->params.at("cakeIndex");
  if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 1 && v.get<double>() <= 1e9 &&
      v.get<double>() == std::floor(v.get<double>())) {
    _cakeIndex = static_cast<int>(v.get<double>());
  } else {
    eng::engine().reportError("D_foodCake: cakeIndex " + v.dump() + " is not a photo number; the cake shows no photo");
  }
}

void D_foodCake::showPhoto() {
  // The path comes from the number alone, never from the entry.
  const std::string path = _cakeIndex > 0 ? cakePhotoPath(_cakeIndex) : std::string();
  setPicture(!path.empty() && zk::IO.exists(path) ? path : std::string(kNoPhoto));
}

void D_foodCake::build() {
  DynamicNode::build();
  showPhoto();
  setAnchorPoint(_anchor);
  setPosition(_position);
}

CakeRecipe D_foodCake::recipe() const {
  if (!_myInfo) return CakeRecipe::read({}, 0, {}, {}, "D_foodCake");
  const auto& p = _myInfo->params;
  return CakeRecipe::read(p.at("cakeType"), p.at("cakeColorId"), p.at("cakeCreamInfoTb"), p.at("cakeDecInfoTb"),
                          "D_foodCake " + std::to_string(_cakeIndex));
}

void D_foodCake::resetCake(const std::string& imgName, const CakeRecipe& r, int index) {
  if (index > 0) _cakeIndex = index;
  zk::R.unloadTexture(cakePhotoPath(_cakeIndex));
  showPhoto();
  if (!_myInfo) return;
  auto& p = _myInfo->params;
  p.set("imgName", imgName);
  p.set("cakeType", r.id);
  p.set("cakeColorId", r.colorId);
  p.set("cakeCreamInfoTb", r.creamJson());
  p.set("cakeDecInfoTb", r.decJson());
  p.set("cakeIndex", _cakeIndex);
}

void D_foodCake::loadChangeParticle() {
  const eng::Size cs = contentSize();
  for (const char* name : {"sparkle", "pop"})
    if (auto ps = zk::Tool.createParticle(name, this, 500)) ps->setPosition(cs.width / 2, cs.height / 2);
}

ZK_REGISTER_KIND(D_foodCake);

}  // namespace lavira
