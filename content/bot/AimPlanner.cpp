#include "content/bot/AimPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace content {

namespace {

constexpr int kBins = LayerProfile::kBins;

// For each bin, the distance in degrees from its centre to the nearest bin centre that
// matches `match` (kBins when none does), around the ring.
template <class Match>
std::array<float, kBins> DistanceTo(const LayerProfile& p, Match match) {
    std::array<float, kBins> d;
    d.fill(static_cast<float>(kBins));
    bool any = false;
    for (int i = 0; i < kBins; ++i) {
        if (match(p.bins[static_cast<size_t>(i)])) {
            d[static_cast<size_t>(i)] = 0.0f;
            any = true;
        }
    }
    if (!any) return d;
    // Two sweeps each way cover the wrap-around.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kBins; ++i) {
            const size_t prev = static_cast<size_t>((i + kBins - 1) % kBins);
            d[static_cast<size_t>(i)] = std::min(d[static_cast<size_t>(i)], d[prev] + 1.0f);
        }
        for (int i = kBins - 1; i >= 0; --i) {
            const size_t next = static_cast<size_t>((i + 1) % kBins);
            d[static_cast<size_t>(i)] = std::min(d[static_cast<size_t>(i)], d[next] + 1.0f);
        }
    }
    return d;
}

// Distances from each bin to danger, to anything that is not a gap, and to the goal.
struct Field {
    std::array<float, kBins> danger, blocked, goal;
    explicit Field(const LayerProfile& p)
        : danger(DistanceTo(p, [](Surface s) { return s == Surface::Danger; })),
          blocked(DistanceTo(p, [](Surface s) { return s != Surface::Gap; })),
          goal(DistanceTo(p, [](Surface s) { return s == Surface::Goal; })) {}

    static size_t Bin(float angle) {
        return static_cast<size_t>(std::clamp(static_cast<int>(WrapDegrees(angle)), 0, kBins - 1));
    }

    // The ball covers [angle - w, angle + w]. A bin stands for a whole degree whose piece may
    // start anywhere inside it, so a bin counts as touched when its centre is within w + 1
    // of the ball's centre: the ball is only called through a gap with that much room.
    Surface Classify(float angle, float w) const {
        const size_t b = Bin(angle);
        const float reach = w + 1.0f;
        if (danger[b] <= reach) return Surface::Danger;
        if (goal[b] <= reach) return Surface::Goal;
        if (blocked[b] > reach) return Surface::Gap;
        return Surface::Solid;
    }
    // Degrees of room between the ball's edge and the nearest danger / non-gap.
    float DangerRoom(float angle, float w) const { return danger[Bin(angle)] - w; }
    float GapRoom(float angle, float w) const { return blocked[Bin(angle)] - w; }
};

}  // namespace

Surface Landing(const LayerProfile& layer, float angle, float halfWidth) {
    return Field(layer).Classify(angle, halfWidth);
}

Aim PlanAim(const AimRequest& r) {
    Aim best;
    if (!r.next) return best;
    const Field next(*r.next);
    std::optional<Field> after;
    if (r.after) after.emplace(*r.after);
    const float w = std::max(r.halfWidth, 0.0f);

    float bestCost = std::numeric_limits<float>::infinity();
    for (int t = -180; t < 180; ++t) {
        const float turn = static_cast<float>(t);
        // Turning by `turn` brings the layer's angle (ball − turn) under the ball.
        const float spot = r.ballAngle - turn;
        const Surface s = next.Classify(spot, w);
        float cost = std::fabs(turn);
        switch (s) {
            case Surface::Goal:
                break;
            case Surface::Gap: {
                // Through the middle of the gap rather than grazing its edge.
                cost += std::max(0.0f, 6.0f - next.GapRoom(spot, w)) * 8.0f;
                if (after) {
                    // Where the ball comes down next if nothing else turns.
                    const Surface below = after->Classify(spot, w);
                    if (below == Surface::Danger) cost += 60.0f;
                    if (below == Surface::Gap || below == Surface::Goal) cost -= 20.0f;
                }
                break;
            }
            case Surface::Solid:
                cost += 1000.0f + std::max(0.0f, 12.0f - next.DangerRoom(spot, w)) * 20.0f;
                break;
            case Surface::Danger:
                cost += 1.0e6f;
                break;
        }
        if (r.previousTurn) cost += std::fabs(turn - *r.previousTurn) * 0.5f;
        if (cost < bestCost) {
            bestCost = cost;
            best = {turn, s};
        }
    }
    return best;
}

bool SweepsDanger(const LayerProfile& layer, float ballAngle, float halfWidth, float turn) {
    // The layer's spots that pass under the ball: from ballAngle back to ballAngle − turn.
    const float from = std::min(ballAngle, ballAngle - turn) - halfWidth;
    const float to = std::max(ballAngle, ballAngle - turn) + halfWidth;
    for (float a = std::floor(from); a <= to; a += 1.0f) {
        if (layer.At(a) == Surface::Danger) return true;
    }
    return false;
}

}  // namespace content
