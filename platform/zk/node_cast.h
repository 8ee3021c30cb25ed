// dynamic_cast from a node, worked out once for each class it meets. Walks over a floor cast
// every node they pass, and a cast through the house's deep class chains compares type names
// level by level; the answer for a class (no, or yes at this offset) never changes, so it is
// kept in a small table keyed by the class's type_info, one table per target type and thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/node.h"

namespace zk {

namespace detail {
struct CastSlot {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  bool yes = false;
};
template <class T>
struct CastTable {
  static constexpr int kBits = 8;
  static inline thread_local CastSlot slots[std::size_t(1) << kBits];
};
}  // namespace detail

// What dynamic_cast<T*>(n) gives (null for a null node), down or across (T may be a mix-in
// such as DoorHolder). The node's class must not reach T or eng::Node through a virtual base:
// offsets are then fixed for each class.
template <class T>
T* nodeCast(eng::Node* n) {
  if (!n) return nullptr;
  const std::type_info* type = &typeid(*n);
  // type_info objects lie side by side: a multiplicative hash spreads them over the table.
  const std::uintptr_t h = (reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull;
  auto& slot = detail::CastTable<T>::slots[h >> (64 - detail::CastTable<T>::kBits)];
  if (slot.type != type) {
    T* cast = dynamic_cast<T*>(n);
    slot.type = type;
    slot.yes = cast != nullptr;
    slot.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(n) : 0;
    return cast;
  }
  return slot.yes ? reinterpret_cast<T*>(reinterpret_cast<char*>(n) + slot.offset) : nullptr;
}

template <class T>
const T* nodeCast(const eng::Node* n) {
  return nodeCast<T>(const_cast<eng::Node*>(n));
}

}  // namespace zk
