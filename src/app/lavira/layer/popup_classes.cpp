/*
 * Holds the single popup registry, built on the first call, so static registrations in other
 * source files can run in any order.
 */
#include "app/lavira/layer/popup_classes.h"

namespace lavira {

PopupClasses& popupClasses() {
  static PopupClasses instance("popup classes");
  return instance;
}

}  // namespace lavira
