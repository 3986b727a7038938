#pragma once
#include "engine/core/Component.h"

namespace rf {

// Clips everything below its element to the element's rectangle, in drawing and in hits
// (a scroll view's viewport). Its own graphic, if any, is not clipped by it.
class RectMask : public Component {};

}  // namespace rf
