#include "app/lavira/item/D_hung.h"

#include "app/lavira/node/SlotRack.h"
#include "engine/engine.h"
#include "zk/tool.h"

namespace lavira {

namespace {
// A `status` that is not 1 or 2 (or not a number) is reported and read as 1.
int checkedStatus(const zk::SceneObject& item, const char* kind) {
  if (!item._myInfo || !item._myInfo->params.has("status")) return item._status;
  const zk::Json& v = item._myInfo->params.at("status");
  if (v.is_number() && (v == 1 || v == 2)) return v.get<int>();
  eng::engine().reportError(std::string(kind) + ": status " + v.dump() + " is not 1 or 2; 1 used");
  return 1;
}
}  // namespace

void D_hangable::onRelease() { SlotRack::offerToRacks(*this); }

D_umbrella::D_umbrella(zk::EntryPtr info) : D_hangable(std::move(info)) { _status = checkedStatus(*this, "D_umbrella"); }

std::string D_umbrella::picture() const {
  return std::string(kFolder) + (isOpen() ? "open" : "") + std::to_string(_tag) + ".png";
}

void D_umbrella::build() {
  D_hangable::build();
  if (_imgName.empty()) setPicture(picture());
}

void D_umbrella::setNodeStatus(int status) {
  if (status != 1 && status != 2) return;
  DynamicNode::setNodeStatus(status);
  if (_imgName.empty()) setPicture(picture());
}

D_towel::D_towel(zk::EntryPtr info) : DynamicNode(std::move(info)) { _status = checkedStatus(*this, "D_towel"); }

void D_towel::changeToHang() {
  const std::string hanging = std::string(kFolder) + "hang" + std::to_string(_tag) + ".png";
  setPicture(hanging);
  _imgName = hanging;
  zk::Tool.changeAnchorP(this, kHangAnchor);
  _anchor = kHangAnchor;
  _status = 1;
  if (_myInfo) {
    _myInfo->params.set("imgName", hanging);
    _myInfo->params.setPoint("anchor", kHangAnchor);
    _myInfo->params.set("status", 1);
  }
}

ZK_REGISTER_KIND(D_foodFruit);
ZK_REGISTER_KIND(D_handbag);
ZK_REGISTER_KIND(D_umbrella);
ZK_REGISTER_KIND(D_towel);

}  // namespace lavira
