/*
 * Runs the ball's visual effects and its coin economy. Popups live and die inside a timed routine,
 * while splash decals come from a pool and are tracked in previousDecals, oldest at the front.
 * LeaveSplash adds to that list, RemoveSpots hides what is in it, and RemoveDecals hands the
 * decals back and empties it. AddMoney clamps, shows and saves the balance, and LevelUp spends
 * from it to unlock decorative objects one at a time.
 */
#include "game/tower/mc.h"
#include "game/tower/mcSupport.h"

using namespace mc_detail;

// Effects and coins: breaking layers, popups, splashes, coins and decorative objects ------

void mc::StartLayerBreak(rf::GameObject* layer) {
    if (layer) StartRoutine(destroyLayerRoutine(rf::Ref<rf::GameObject>(layer), GravityY()));
}

void mc::StartPlusPopup(int plusScore) {
    StartRoutine(PlusRoutine(plusScore));
}

// Shows the score popup and, at two streak lengths, an award popup beside it, then destroys both
// after 0.95 seconds. Without a plus template neither appears.
rf::Routine mc::PlusRoutine(int plusScore) {
    if (!plusTemplate) co_return;
    rf::Transform* parent = canvas ? &canvas->transform() : nullptr;
    auto make = [parent](const rf::Template& t, glm::vec2 at, const std::string& text) -> rf::Ref<rf::GameObject> {
        rf::GameObject* popup = rf::Instantiate(t, parent);
        if (!popup) return {};
        if (auto* rect = popup->GetComponent<rf::RectTransform>()) rect->anchoredPosition = at;
        if (auto* a = popup->GetComponent<rf::Animator>()) a->Play("Base Layer.plus");
        if (rf::Transform* first = popup->transform().GetChild(0)) {
            if (auto* label = first->gameObject().GetComponent<rf::Text>()) label->SetText(text);
        }
        return rf::Ref<rf::GameObject>(popup);
    };
    rf::Ref<rf::GameObject> plus = make(plusTemplate, {0.0f, 0.0f}, "+" + std::to_string(plusScore));
    rf::Ref<rf::GameObject> award;
    const int l = L();
    // The two streak marks grow with the level: when L() is 2, the award comes at a scoreInRow of
    // 9 and again at 15.
    if (plusAwesomeTemplate && (scoreInRow == 3 * l + 3 || scoreInRow == 5 * l + 5)) {
        const int pick = rf::Random::Range(0, static_cast<int>(awardMessages.size()));
        award = make(plusAwesomeTemplate, {300.0f, 0.0f}, awardMessages[static_cast<size_t>(pick)]);
    }
    co_await rf::WaitForSeconds{0.95f};
    // The refs are resolved again after the wait, because either popup may have been destroyed in
    // the meantime.
    if (rf::GameObject* go = plus.Get()) rf::Destroy(go);
    if (rf::GameObject* go = award.Get()) rf::Destroy(go);
}

void mc::AddMoney(int money) {
    // Summed in 64 bits so that a large gain cannot overflow int before the clamp. A balance of 30
    // with money -50 totals -20 and is stored as 0.
    const long long total = static_cast<long long>(Currency) + money;
    rf::Debug::Log("Currency: " + std::to_string(Currency) + ", money: " + std::to_string(money) +
                   ", total: " + std::to_string(total));
    Currency = static_cast<int>(std::clamp<long long>(total, 0, INT32_MAX));
    if (UI* ui = UI::Instance()) ui->ShowCoins(Currency);
    rf::Settings::SetInt("currency", Currency);
}

void mc::OnSpinEnd(float _Factor) {
    AddMoney(static_cast<int>(std::nearbyint(_Factor * 50.0f)));
}

// currentObjectLevel is both the number of unlocked objects and the index of the next price. At
// level 2 with a price of 100, a balance of exactly 100 is enough; the level becomes 3 and objects
// 0 to 2 are shown.
void mc::LevelUp() {
    if (currentObjectLevel < 0 || static_cast<size_t>(currentObjectLevel) >= currencyList.size()) {
        if (static_cast<size_t>(std::max(currentObjectLevel, 0)) >= objects.size()) {
            rf::Debug::Log("[mc:LevelUp] every object is unlocked");
        } else {
            rf::Debug::LogError("[mc:LevelUp] no price for object " + std::to_string(currentObjectLevel) +
                                "; give currencyList one price per object");
        }
        return;
    }
    if (Currency < currencyList[static_cast<size_t>(currentObjectLevel)]) return;
    // Tested before paying, so a price list longer than the object list takes no coins for an
    // object that does not exist.
    if (static_cast<size_t>(currentObjectLevel) >= objects.size()) {
        rf::Debug::Log("[mc:LevelUp] every object is unlocked");
        return;
    }
    AddMoney(-currencyList[static_cast<size_t>(currentObjectLevel)]);
    SetText(currencyWbText, std::to_string(Currency));
    currentObjectLevel += 1;
    rf::Settings::SetInt("currentObjectLevel", currentObjectLevel);
    for (size_t i = 0; i < objects.size() && static_cast<int>(i) < currentObjectLevel; ++i) Show(objects[i], true);
    if (rf::GameObject* newest = objects[static_cast<size_t>(currentObjectLevel - 1)].Get()) {
        if (auto* a = newest->GetComponent<rf::Animator>()) a->Play("Base Layer.appear");
    }
}

void mc::LeaveSplash() {
    if (!isSpotAvailable) return;
    PoolManager* pool = m_PoolManager.Get();
    if (!pool) return;
    // At 20 decals the oldest starts a 0.2 second fade while the new one is placed at once, so the
    // list can briefly hold more than 20.
    if (previousDecals.size() >= 20) {
        rf::Ref<rf::SpriteRenderer> picture;
        if (rf::GameObject* oldest = previousDecals.front().Get())
            picture = oldest->GetComponentInChildren<rf::SpriteRenderer>(true);
        rf::Ref<mc> self(this);
        auto done = [self] {
            mc* ball = self.Get();
            // Checked when the fade ends, because RemoveDecals may have emptied the list while it
            // ran.
            if (!ball || ball->previousDecals.empty()) return;
            if (PoolManager* p = ball->m_PoolManager.Get())
                p->FreeInstance(kSplashPool, ball->previousDecals.front().Get());
            ball->previousDecals.erase(ball->previousDecals.begin());
        };
        rf::Tweens::Value(*this, 1.0f, 0.0f, 0.2f, [picture](float a) {
            if (rf::SpriteRenderer* r = picture.Get()) {
                glm::vec4 c = r->color();
                c.a = a;
                r->SetColor(c);
            }
        }).OnComplete(done);
    }
    rf::GameObject* onObject = currentPlatform.Get();
    rf::Transform* on = onObject ? &onObject->transform() : nullptr;
    rf::GameObject* spot = pool->GetInstance(kSplashPool);
    if (!spot) return;
    const glm::vec3 ball = transform().position();
    if (on) spot->transform().SetParent(on, true);
    spot->transform().SetPosition({ball.x, (on ? on->position().y : ball.y) + 1.5f, ball.z});
    spot->transform().SetLocalScale(glm::vec3(0.001f));
    // Lying on the ring, turned at random about its own axis.
    spot->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    spot->transform().Rotate({0.0f, 0.0f, static_cast<float>(rf::Random::Range(-180, 180))});
    if (auto* r = spot->GetComponentInChildren<rf::SpriteRenderer>(true)) {
        // The scheme holds the skin's splash picture and the current splash colour.
        glm::vec4 c = r->color();
        if (const colorSchemen* colours = m_ColorSchemen.Get()) {
            c = colours->SplashColor();
            if (rf::SpritePtr picture = colours->SplashSprite()) r->SetSprite(picture);
        }
        // A decal that faded to zero alpha goes back to the same pool, so a reused one has to be
        // made opaque again.
        c.a = 1.0f;
        r->SetColor(c);
    }
    previousDecals.emplace_back(spot);
}

// The hidden decals stay in the list and still count toward the 20; RemoveDecals is what gives
// them back.
void mc::RemoveSpots() {
    for (auto& d : previousDecals) Show(d, false);
}

void mc::RemoveDecals() {
    PoolManager* pool = m_PoolManager.Get();
    for (auto& d : previousDecals) {
        if (pool && d) pool->FreeInstance(kSplashPool, d.Get());
    }
    previousDecals.clear();
}

glm::vec4 mc::GetMCMatColor() const {
    return mcMat ? mcMat->GetColor("_ColorMain") : glm::vec4(1.0f);
}

void mc::PlayConfetti() {
    PlayParticles(extraSplashRecord);
}
