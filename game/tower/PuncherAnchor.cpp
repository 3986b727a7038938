/*
 * Runs an endless loop of wait, punch and return that moves the glove in its local space. The
 * glove is put home before the loop starts, and both strokes share one inner routine, awaited in
 * turn so that they can't overlap.
 */
#include "game/tower/PuncherAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"

void PuncherAnchor::OnFirstEnable() {
    if (rf::GameObject* g = Glove.Get()) g->transform().SetLocalPosition(glm::vec3(0.0f));
    StartRoutine(Cycle());
}

rf::Routine PuncherAnchor::Cycle() {
    const glm::vec3 home(0.0f), out(0.5f, 0.0f, 0.0f);
    // Moves the glove from `from` to `to` over `seconds`, eased; one step per frame.
    auto move = [this](glm::vec3 from, glm::vec3 to, float seconds, rf::Ease ease) -> rf::Routine {
        for (float t = 0.0f; t < seconds;) {
            co_await rf::NextFrame{};
            t += rf::Time::deltaTime();
            const float k = rf::Evaluate(ease, t / seconds);
            if (rf::GameObject* g = Glove.Get()) g->transform().SetLocalPosition(from + (to - from) * k);
        }
    };
    for (;;) {
        // Reached again only after the return stroke, so the collider is still on while the glove
        // comes back.
        if (rf::Collider* c = Collider.Get()) c->SetEnabled(false);
        elapsed = 0.0f;
        while (elapsed < 1.0f) {
            co_await rf::NextFrame{};
            // Adds a share of the wait: with `PunchWait` 2, a 0.1 s frame adds 0.05. A zero or
            // negative wait lasts one frame.
            elapsed += PunchWait > 0.0f ? rf::Time::deltaTime() / PunchWait : 1.0f;
        }
        if (rf::Collider* c = Collider.Get()) c->SetEnabled(true);
        co_await move(home, out, 1.0f, rf::Ease::OutElastic);
        co_await move(out, home, 0.5f, rf::Ease::OutQuad);
    }
}
