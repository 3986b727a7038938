#include "content/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "content/bot/AimPlanner.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "game/flow/FSMManager.h"
#include "game/screens/FailureView.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/SuccessView.h"
#include "game/tower/Base.h"
#include "game/tower/mc.h"

namespace content {

namespace {

// Turns smaller than this are left alone: a player does not chase a degree.
constexpr float kAimTolerance = 1.5f;
// The finger stays this far from the screen's sides; a longer drag lets go and grips again.
constexpr float kEdgeMargin = 40.0f;
// Below this height over the next layer's top the ball may touch it any moment.
constexpr float kLowHeight = 2.5f;
// A ball resting on a layer touches its top; only a deeper overlap is inside the slab.
constexpr float kSlabSlack = 0.1f;

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

template <class V>
bool Settled(const V* view) {
    return view && view->isActiveAndEnabled() && view->IsVisible() && !view->InTransition();
}

float BallRadius(const rf::GameObject& ball) {
    if (const auto* sphere = ball.GetComponent<rf::SphereCollider>()) {
        sphere->SyncPose();
        if (sphere->worldRadius() > 0.0f) return sphere->worldRadius();
    }
    const glm::vec3 s = ball.transform().lossyScale();
    return 0.5f * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

AutoplayBot::AutoplayBot(rf::Engine& engine, BotSettings settings) : m_Engine(engine), m_Settings(settings) {
    m_Settings.skill = std::clamp(m_Settings.skill, 0.0f, 1.0f);
    m_Settings.reactionFrames = std::max(m_Settings.reactionFrames, 0);
    m_Settings.menuDelayFrames = std::max(m_Settings.menuDelayFrames, 0);
    uint64_t s = m_Settings.seed ^ 0x5EED0B07ull;
    m_Rng[0] = SplitMix(s);
    m_Rng[1] = SplitMix(s);
    if (!m_Engine.input().scripted()) {
        rf::Debug::LogError(
            "[AutoplayBot] the engine's input is not the scripted source; give it a ScriptedInputSource before "
            "starting the bot, or it cannot play");
    }
    m_Hook = m_Engine.AddHook(rf::FramePhase::EndOfFrame, [this](float dt) { Step(dt); });
}

AutoplayBot::~AutoplayBot() {
    m_Engine.RemoveHook(m_Hook);
}

float AutoplayBot::Uniform() {
    // xorshift128+: small, fast and the same on every platform.
    uint64_t a = m_Rng[0];
    const uint64_t b = m_Rng[1];
    m_Rng[0] = b;
    a ^= a << 23;
    m_Rng[1] = a ^ b ^ (a >> 17) ^ (b >> 26);
    return static_cast<float>((m_Rng[1] + b) >> 40) / static_cast<float>(1ull << 24);
}

float AutoplayBot::Normal() {
    const float u1 = std::max(Uniform(), 1e-7f);
    const float u2 = Uniform();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * rf::Mathf::PI * u2);
}

void AutoplayBot::Step(float deltaTime) {
    ++m_Frame;
    if (!m_Engine.input().scripted()) return;
    (void)deltaTime;  // the bot counts frames, as the game's fixed frames make them exact
    Screens();
    Play();
}

void AutoplayBot::Screens() {
    FSMManager* fsm = FSMManager::Instance();
    if (!fsm) return;
    rf::Button* button = nullptr;
    const void* screen = nullptr;
    switch (fsm->CurrentPhase) {
        case GamePhase::MAIN_MENU:
            if (MainMenuView* v = MainMenuView::Instance(); Settled(v)) button = v->m_PlayButton.Get(), screen = v;
            break;
        case GamePhase::SUCCESS:
            if (SuccessView* v = SuccessView::Instance(); Settled(v)) button = v->m_ContinueButton.Get(), screen = v;
            break;
        case GamePhase::FAILURE:
            if (FailureView* v = FailureView::Instance(); Settled(v)) button = v->m_RestartButton.Get(), screen = v;
            break;
        default:
            break;
    }
    if (!button || !button->interactable || !button->isActiveAndEnabled()) {
        m_ScreenSeen = nullptr;
        m_ScreenFrames = 0;
        if (!screen) m_ScreenTapped = nullptr;
        return;
    }
    if (screen != m_ScreenSeen) {
        m_ScreenSeen = screen;
        m_ScreenFrames = 0;
    }
    if (screen == m_ScreenTapped) return;  // waiting for the screen to go
    if (++m_ScreenFrames < m_Settings.menuDelayFrames) return;
    Release();
    m_ScreenTapped = screen;
    ++m_Taps;
    button->Click();
}

AutoplayBot::Seen& AutoplayBot::Remember(rf::GameObject& layer) {
    for (Seen& s : m_Seen) {
        if (s.layer.Get() == &layer) return s;
    }
    const float sloppiness = 1.0f - m_Settings.skill;
    Seen s;
    s.layer = rf::Ref<rf::GameObject>(&layer);
    s.readyAt = m_Frame + static_cast<uint64_t>(m_Settings.reactionFrames) +
                static_cast<uint64_t>(std::floor(Uniform() * sloppiness * 20.0f));
    s.aimError = Normal() * sloppiness * 30.0f;
    s.careful = Uniform() < m_Settings.skill;
    m_Seen.push_back(s);
    return m_Seen.back();
}

bool AutoplayBot::Ready(const Seen& s) const {
    return m_Frame >= s.readyAt;
}

void AutoplayBot::Play() {
    FSMManager* fsm = FSMManager::Instance();
    mc* ball = mc::Instance();
    Base* base = Base::Instance();
    if (!fsm || fsm->CurrentPhase != GamePhase::GAME || !ball || !base || !ball->isActive || !ball->isGameStarted) {
        Release();
        m_PreviousTurn.reset();
        m_LastBallY.reset();
        return;
    }
    if (base != m_Tower) {
        m_Tower = base;
        m_Seen.clear();
    }
    std::erase_if(m_Seen, [](const Seen& s) { return !s.layer; });

    const glm::vec3 bp = ball->transform().position();
    const glm::vec3 tp = base->transform().position();
    const glm::vec2 axis{tp.x, tp.z};
    const float radius = std::max(glm::length(glm::vec2(bp.x, bp.z) - axis), 0.01f);
    const float ballRadius = BallRadius(ball->gameObject());
    const float ballAngle = WorldAngleOf(bp, axis);
    const float halfWidth = std::asin(std::min(ballRadius / radius, 1.0f)) * rf::Mathf::Rad2Deg;

    // The two nearest layers below the ball, and the nearest above (the ball may still be in
    // its slab while it falls through).
    rf::GameObject* below[2] = {nullptr, nullptr};
    rf::GameObject* above = nullptr;
    for (const auto& ref : base->platforms) {
        rf::GameObject* layer = ref.Get();
        if (!layer || !layer->activeInHierarchy()) continue;
        const float y = layer->transform().position().y;
        if (y < bp.y) {
            if (!below[0] || y > below[0]->transform().position().y) {
                below[1] = below[0];
                below[0] = layer;
            } else if (!below[1] || y > below[1]->transform().position().y) {
                below[1] = layer;
            }
        } else if (!above || y < above->transform().position().y) {
            above = layer;
        }
    }
    if (!below[0]) {
        Release();
        return;
    }
    Seen& nextSeen = Remember(*below[0]);
    // A bounce shows the player where the ball really came down: the slip shrinks.
    if (m_LastBallY) {
        if (bp.y < *m_LastBallY) {
            m_Falling = true;
        } else if (bp.y > *m_LastBallY && m_Falling) {
            m_Falling = false;
            // It bounced where the player aimed without a slip: the ball is wider than
            // they judged. A slip they only shrink.
            if (nextSeen.aimedThrough && std::fabs(nextSeen.aimError) < 1.0f) nextSeen.widen += 2.0f;
            nextSeen.aimError *= 0.4f;
        }
    }
    m_LastBallY = bp.y;
    const Seen* afterSeen = below[1] ? &Remember(*below[1]) : nullptr;
    if (!Ready(nextSeen)) {
        // Not reacted yet: the finger does nothing.
        Release();
        return;
    }

    const LayerProfile next = ScanLayer(*below[0], axis, radius);
    std::optional<LayerProfile> after;
    if (afterSeen && Ready(*afterSeen)) after = ScanLayer(*below[1], axis, radius);
    // Inside a slab the ring's side faces are level with the ball: turning could hit it.
    bool inSlab = next.hasRing && bp.y - ballRadius < next.top - kSlabSlack;
    if (above) {
        const LayerProfile a = ScanLayer(*above, axis, radius);
        if (a.hasRing && bp.y + ballRadius > a.bottom + kSlabSlack) inSlab = true;
    }
    const bool low = bp.y - ballRadius - next.top < kLowHeight;

    AimRequest request;
    request.next = &next;
    request.after = after ? &*after : nullptr;
    request.ballAngle = ballAngle;
    request.halfWidth = halfWidth + nextSeen.widen;
    request.previousTurn = m_PreviousTurn;
    Aim aim = PlanAim(request);
    if (nextSeen.widen > 0.0f && aim.lands != Surface::Gap && aim.lands != Surface::Goal) {
        // Judged that wide no gap is left: the widest gap is still worth the try.
        request.halfWidth = halfWidth;
        const Aim plain = PlanAim(request);
        if (plain.lands == Surface::Gap) aim = plain;
    }
    m_PreviousTurn = aim.turn;
    nextSeen.aimedThrough = aim.lands == Surface::Gap;

    float target = aim.turn + nextSeen.aimError;
    // A careful player sees that the slip would land the ball on danger, and corrects it.
    if (nextSeen.careful && aim.lands != Surface::Danger &&
        Landing(next, ballAngle - target, halfWidth) == Surface::Danger) {
        target = aim.turn;
    }
    Drive(target, next, ballAngle, halfWidth, low, inSlab);
}

void AutoplayBot::Drive(float remaining, const LayerProfile& next, float ballAngle, float halfWidth, bool low,
                        bool inSlab) {
    if (std::fabs(remaining) < kAimTolerance) {
        Release();
        return;
    }
    const rf::Input& input = m_Engine.input();
    const Base* base = Base::Instance();
    const mc* ball = mc::Instance();
    const float W = static_cast<float>(std::max(input.screenWidth(), 1));
    const float direction = ball && ball->direction < 0 ? -1.0f : 1.0f;
    const float rotateSpeed = base && base->rotateSpeed > 0.0f ? base->rotateSpeed : 360.0f;
    const float maxPixels = base && base->maxRotSpeed > 0.0f ? base->maxRotSpeed : 100.0f;
    // The tower turns by −(dx / W) × rotateSpeed × direction for a drag of dx pixels.
    const float wanted = -remaining * W / (rotateSpeed * direction);
    if (!m_Held) {
        // Grip where the whole drag fits on the screen, when it can.
        Press(std::clamp(W * 0.5f - wanted * 0.5f, kEdgeMargin, W - kEdgeMargin));
        return;
    }
    // A quick but human finger: never the whole per-frame allowance.
    const float reach = maxPixels * (0.55f + 0.4f * m_Settings.skill);
    const float dx = std::clamp(wanted, -reach, reach);
    const float step = -dx * rotateSpeed * direction / W;
    // Hold still while the ball is in a layer's slab, or while it may touch the next layer
    // and this frame's turn would sweep danger under it.
    if (inSlab || (low && SweepsDanger(next, ballAngle, halfWidth, step))) return;
    const float x = m_X + dx;
    if (x < kEdgeMargin || x > W - kEdgeMargin) {
        Release();  // out of room: let go and grip again next frame
        return;
    }
    m_Engine.input().scripted()->PointerMove({x, input.screenHeight() * 0.4f});
    m_X = x;
}

void AutoplayBot::Press(float x) {
    const rf::Input& input = m_Engine.input();
    input.scripted()->PointerDown({x, input.screenHeight() * 0.4f});
    m_X = x;
    m_Held = true;
    ++m_Drags;
}

void AutoplayBot::Release() {
    if (!m_Held) return;
    m_Engine.input().scripted()->PointerUp();
    m_Held = false;
}

}  // namespace content
