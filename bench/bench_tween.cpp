/*
 * Times the tween manager under two loads: many long-lived tweens stepped together, and short ones
 * created and finished within each iteration. Both animate floats in a vector through getter and
 * setter lambdas that hold raw pointers, so the vector is sized once and must not be resized while
 * tweens exist.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/TweenManager.h"

namespace {

// A busy frame: every tween alive, eased and looping, so none finishes during the run.
void BM_TweenUpdateFloats(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    rf::TweenManager tweens;
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Durations differ by 0.0001 s, from 0.5 s to about 1.5 s for 10,000 tweens, so they don't
        // all turn round in the same frame. The loop count of -1 means endless.
        tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.0001f * static_cast<float>(i))
            .SetEase(rf::Ease::InOutSine)
            .SetLoops(-1, rf::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
        // The setters write through pointers; this makes the compiler treat those writes as
        // observed.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenUpdateFloats)->Arg(10000);

// Effects churn: short tweens made and finished every frame.
void BM_TweenShortLived(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(perFrame), 0.0f);
    rf::TweenManager tweens;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) {
            float* v = &values[static_cast<size_t>(i)];
            tweens.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f / 30.0f);
        }
        // Two steps of 1/60 s add up to the 1/30 s duration, so each batch ends before the next is
        // made. With one step, tweens would carry over between iterations and the load would no
        // longer be one batch.
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_TweenShortLived)->Arg(1000);

}  // namespace
