/*
 * Keeps named sets of template copies and moves each copy between a free queue and a busy list.
 * CreatePool must come before GetInstance for a name, and PoolGenerator does this for the pools
 * listed in a scene. GetInstance takes from the front of the queue, FreeInstance puts back at its
 * end, and the Release methods destroy the copies and drop the entry. The lists hold references
 * that can go dead when a copy is destroyed elsewhere, so GetInstance prunes them before choosing.
 */
#include "game/flow/PoolManager.h"

#include <algorithm>

#include "engine/core/Engine.h"

// The number only forms the object's name: a template named "Coin" with number 2 gives "Coin2".
rf::GameObject* PoolManager::MakeCopy(Pool& pool, size_t number) {
    rf::GameObject* copy = rf::Instantiate(pool.m_Template, &transform());
    if (copy) copy->SetName(pool.m_Template.name + std::to_string(number));
    return copy;
}

void PoolManager::CreatePool(const std::string& _Name, const rf::Template& _Template, int _InitialCount,
                             bool _LimitedPool) {
    // The first pool under a name wins; a second request leaves its copies, template and limit
    // untouched.
    if (m_Pools.count(_Name)) {
        rf::Debug::LogWarning("A pool already exists for the object " + _Name);
        return;
    }
    Pool& pool = m_Pools[_Name];
    pool.m_LimitedPool = _LimitedPool;
    pool.m_Template = _Template;
    // The entry stays registered without a template, so PoolExists reports true while GetInstance
    // returns nullptr for it.
    if (!_Template) {
        rf::Debug::LogWarning("[PoolManager:CreatePool] the pool " + _Name + " has no template");
        return;
    }
    for (int i = 0; i < _InitialCount; ++i) {
        rf::GameObject* copy = MakeCopy(pool, static_cast<size_t>(i));
        if (!copy) break;
        copy->SetActive(false);
        pool.m_FreeInstances.emplace_back(copy);
    }
}

rf::GameObject* PoolManager::GetInstance(const std::string& _Id) {
    auto it = m_Pools.find(_Id);
    if (it == m_Pools.end()) {
        rf::Debug::LogWarning("There is no pool for the object " + _Id);
        return nullptr;
    }
    Pool& pool = it->second;
    // Copies destroyed by someone else are simply gone from the pool.
    while (!pool.m_FreeInstances.empty() && !pool.m_FreeInstances.front()) pool.m_FreeInstances.pop_front();
    // Dead busy entries must go before the limit is applied, or the oldest one picked for
    // recycling could be a null reference.
    pool.m_BusyInstances.erase(std::remove_if(pool.m_BusyInstances.begin(), pool.m_BusyInstances.end(),
                                              [](const auto& r) { return !r; }),
                               pool.m_BusyInstances.end());
    if (pool.m_FreeInstances.empty()) {
        // With A and B busy and none free, a limited pool frees A and hands it out again below,
        // leaving the busy order B, A. When nothing is busy either, even a limited pool makes a
        // new copy.
        if (pool.m_LimitedPool && !pool.m_BusyInstances.empty()) {
            FreeInstance(_Id, pool.m_BusyInstances.front().Get());
        } else {
            if (!pool.m_Template) return nullptr;
            const size_t number = pool.m_BusyInstances.size() + pool.m_FreeInstances.size();
            rf::GameObject* copy = MakeCopy(pool, number);
            if (!copy) return nullptr;
            pool.m_BusyInstances.emplace_back(copy);
            return copy;
        }
    }
    rf::GameObject* copy = pool.m_FreeInstances.front().Get();
    pool.m_FreeInstances.pop_front();
    // Appending at the back keeps the busy list oldest first, which the recycling above relies on.
    pool.m_BusyInstances.emplace_back(copy);
    copy->SetActive(true);
    return copy;
}

// Null is ignored, which lets FreePool pass on references whose copies have died.
void PoolManager::FreeInstance(const std::string& _Id, rf::GameObject* _Instance) {
    auto it = m_Pools.find(_Id);
    if (it == m_Pools.end()) {
        rf::Debug::LogWarning("There is no pool for the object " + _Id);
        return;
    }
    if (!_Instance) return;
    Pool& pool = it->second;
    _Instance->SetActive(false);
    // The borrower may have moved the copy under another object, so it is brought back under the
    // manager.
    _Instance->transform().SetParent(&transform(), false);
    pool.m_BusyInstances.erase(std::remove_if(pool.m_BusyInstances.begin(), pool.m_BusyInstances.end(),
                                              [&](const auto& r) { return r.Get() == _Instance; }),
                               pool.m_BusyInstances.end());
    // Freeing the same copy twice must not queue it twice, or two later GetInstance calls would
    // hand out one object to two users.
    const bool queued = std::any_of(pool.m_FreeInstances.begin(), pool.m_FreeInstances.end(),
                                    [&](const auto& r) { return r.Get() == _Instance; });
    if (!queued) pool.m_FreeInstances.emplace_back(_Instance);
}

void PoolManager::FreePool(const std::string& name) {
    auto it = m_Pools.find(name);
    if (it == m_Pools.end()) return;
    // Iterates over a copy of the list because FreeInstance erases from the original.
    const auto busy = it->second.m_BusyInstances;
    for (const auto& r : busy) FreeInstance(name, r.Get());
}

void PoolManager::FreeAllPools() {
    for (auto& [name, pool] : m_Pools) FreePool(name);
}

void PoolManager::ReleasePool(const std::string& name) {
    auto it = m_Pools.find(name);
    if (it == m_Pools.end()) return;
    for (const auto& r : it->second.m_FreeInstances) rf::Destroy(r.Get());
    for (const auto& r : it->second.m_BusyInstances) rf::Destroy(r.Get());
    // The name may be a reference to this entry's own key, as when ReleaseAllPools calls, so it
    // must not be read after the erase.
    m_Pools.erase(it);
}

void PoolManager::ReleaseAllPools() {
    while (!m_Pools.empty()) ReleasePool(m_Pools.begin()->first);
}

const Pool* PoolManager::GetPool(const std::string& name) const {
    auto it = m_Pools.find(name);
    return it == m_Pools.end() ? nullptr : &it->second;
}

void PoolGenerator::OnFirstEnable() {
    // A manager already assigned takes precedence over the scene-wide lookup.
    if (!m_PoolManager) m_PoolManager = PoolManager::Instance();
    PoolManager* manager = m_PoolManager.Get();
    if (!manager) {
        rf::Debug::LogWarning("[PoolGenerator:OnEnable] there is no pool manager in the scene");
        return;
    }
    for (const PoolingObject& entry : m_PoolingObjects) {
        manager->CreatePool(entry.m_ID, entry.m_Template, entry.m_Count, m_isLimited);
    }
}
