#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sprite.h"
#include "zk/node_cast.h"

namespace {

// A second base puts the cast's target away from the node's own address.
struct Mark {
  virtual ~Mark() = default;
  int value = 7;
};
struct Marked : eng::Node, Mark {};
struct MarkedSprite : eng::Sprite, Mark {};
struct Deeper : Marked {};

// The kept answers must be dynamic_cast's, for the object that filled the slot and for later
// objects of the same class (each class asked several times over, in turns).
TEST(NodeCast, AgreesWithDynamicCast) {
  std::vector<std::shared_ptr<eng::Node>> nodes = {std::make_shared<eng::Node>(), std::make_shared<eng::Sprite>(),
                                                   std::make_shared<Marked>(), std::make_shared<MarkedSprite>(),
                                                   std::make_shared<Deeper>(), std::make_shared<Marked>(),
                                                   std::make_shared<MarkedSprite>()};
  for (int round = 0; round < 3; ++round) {
    for (auto& n : nodes) {
      eng::Node* p = n.get();
      EXPECT_EQ(zk::nodeCast<Mark>(p), dynamic_cast<Mark*>(p));
      EXPECT_EQ(zk::nodeCast<eng::Sprite>(p), dynamic_cast<eng::Sprite*>(p));
      EXPECT_EQ(zk::nodeCast<Marked>(p), dynamic_cast<Marked*>(p));
      EXPECT_EQ(zk::nodeCast<Deeper>(p), dynamic_cast<Deeper*>(p));
      const eng::Node* c = p;
      EXPECT_EQ(zk::nodeCast<Mark>(c), dynamic_cast<const Mark*>(c));
      if (auto* m = zk::nodeCast<Mark>(p)) {
        EXPECT_EQ(m->value, 7);
      }
    }
  }
  EXPECT_EQ(zk::nodeCast<Mark>(static_cast<eng::Node*>(nullptr)), nullptr);
}

}  // namespace
