#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The falling-apart of a layer (or of one tile): its pieces leave the layer, fly outwards
// and fall for one second, then everything is hidden. Start it on a component that outlives
// the layer (the ball, or the layer's own view); `gravityY` is the world's vertical gravity.
rf::Routine destroyLayerRoutine(rf::Ref<rf::GameObject> layer, float gravityY);
