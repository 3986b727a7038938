#pragma once

namespace rf {

class BillboardBatch;

// Implemented by components that draw camera-facing quads (particle systems): each frame
// the render pipeline calls CollectBillboards on every such component that is enabled on
// an active object of the loaded scenes, as it finds renderers.
//   class Sparks : public Component, public BillboardSource { ... };
class BillboardSource {
public:
    virtual ~BillboardSource() = default;
    // Submits this frame's quads (world space) to the batch.
    virtual void CollectBillboards(BillboardBatch& batch) = 0;
};

}  // namespace rf
