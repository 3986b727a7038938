/*
 * Gathers the includes and the null-tolerant wrappers that the ball's code calls for sound,
 * particles, texts, visibility and challenge points. Each wrapper resolves its Ref or singleton
 * and does nothing when there is none, so callers can pass optional scene objects without checking
 * them first.
 */
#pragma once
// Small helpers shared by the ball's source files (mc.cpp, mcOutcome.cpp, mcEffects.cpp);
// not part of any interface.

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Haptics.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/TorvoAdsManager.h"
#include "game/features/challenges/ChallengeManager.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/PoolManager.h"
#include "game/flow/TaskManager.h"
#include "game/screens/FailureView.h"
#include "game/screens/UI.h"
#include "game/shop/SkinManager.h"
#include "game/tower/Base.h"
#include "game/tower/BonusModeManager.h"
#include "game/tower/GamePlatformView.h"
#include "game/tower/LayerBreak.h"
#include "game/tower/MainCamera.h"
#include "game/tower/SwitchLayerTrigger.h"
#include "game/tower/colorSchemen.h"
#include "game/tower/mc.h"
#include "sdk/Gravlin.h"

namespace mc_detail {

using CT = ChallengeManager::ChallengeType;

// The ball's resting scale, which Revive restores after the death squash.
inline constexpr float kNormalScale = 1.816f;
// Taking a decal and giving it back must use the same pool name, so both sides share this
// constant.
inline constexpr const char* kSplashPool = "Splash";

// Win passes replace as false to add one finished level, and as true for values such as the best
// score that stand on their own.
inline void Report(CT type, int points, bool replace) {
    if (ChallengeManager* challenges = ChallengeManager::GetInstance())
        challenges->ChallengePointsEarned(type, points, replace);
}

inline void PlaySound(const rf::Ref<rf::AudioSource>& source) {
    if (rf::AudioSource* s = source.Get()) s->Play();
}

// One-shot effects restart from the beginning of their cycle on every call.
inline void PlayParticles(const rf::Ref<rf::ParticleSystem>& system) {
    if (rf::ParticleSystem* ps = system.Get()) {
        ps->Stop();
        ps->Play();
    }
}

// Compares the object's own active flag first, so asking for the current state makes no SetActive
// call.
inline void Show(const rf::Ref<rf::GameObject>& object, bool show) {
    if (rf::GameObject* go = object.Get(); go && go->activeSelf() != show) go->SetActive(show);
}

// Switches the object that carries the system, unlike PlayParticles, which restarts the system
// itself.
inline void ShowParticles(const rf::Ref<rf::ParticleSystem>& system, bool show) {
    if (rf::ParticleSystem* ps = system.Get(); ps && ps->gameObject().activeSelf() != show)
        ps->gameObject().SetActive(show);
}

inline void SetText(const rf::Ref<rf::Text>& text, std::string value) {
    if (rf::Text* t = text.Get()) t->SetText(std::move(value));
}

// A pickup's trigger volume sits on a child of the pickup object, which carries its tag too.
inline rf::GameObject& PickupRoot(rf::GameObject& volume) {
    rf::Transform* parent = volume.transform().parent();
    // Looks one level up only; a parent with a different tag is not the pickup, so the volume
    // itself is returned.
    if (parent && parent->gameObject().CompareTag(volume.tag())) return parent->gameObject();
    return volume;
}

// Without a TaskManager this reads as no task.
inline TASK_TYPE CurrentTaskType() {
    TaskManager* tasks = TaskManager::GetInstance();
    return tasks ? tasks->taskType : TASK_TYPE::TASK_NONE;
}

}  // namespace mc_detail
