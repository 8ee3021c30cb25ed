// D_foodCake: a finished cake. Its picture is the photo of its number (`cakeIndex`), its entry
// keeps the recipe so the cake popup can open it again. A missing photo shows a placeholder.
#pragma once

#include <string>

#include "app/lavira/node/popup/Cake.h"
#include "zk/movable_node.h"

namespace lavira {

class D_foodCake : public zk::DynamicNode {
 public:
  static constexpr const char* kNoPhoto = "floor1/static/cake/nophoto.png";

  explicit D_foodCake(zk::EntryPtr info);

  int _cakeIndex = 0;  // the photo number; 0: none

  void build() override;
  // The recipe of its entry, its faults reported (a bad shape: random).
  CakeRecipe recipe() const;
  // The cake finished again: the new photo shows, the entry takes the recipe.
  void resetCake(const std::string& imgName, const CakeRecipe& recipe, int index);
  void loadChangeParticle();

 private:
  void showPhoto();
};

}  // namespace lavira
