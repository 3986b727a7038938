#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/flow/SingletonMB.h"

// Copies of one template kept for reuse.
struct Pool {
    bool m_LimitedPool = false;
    rf::Template m_Template;
    std::deque<rf::Ref<rf::GameObject>> m_FreeInstances;   // inactive, under the manager
    std::vector<rf::Ref<rf::GameObject>> m_BusyInstances;  // handed out, oldest first
};

// Named pools of template copies: hand a copy out and take it back instead of creating
// and destroying objects.
class PoolManager : public SingletonMB<PoolManager> {
public:
    // Creates `_InitialCount` inactive copies under the manager. A limited pool never
    // grows: when empty it takes back its oldest busy copy.
    void CreatePool(const std::string& _Name, const rf::Template& _Template, int _InitialCount, bool _LimitedPool);
    // A copy, active, or nullptr (with a warning) when there is no such pool.
    rf::GameObject* GetInstance(const std::string& _Id);
    // Takes a copy back: inactive, under the manager, free again.
    void FreeInstance(const std::string& _Id, rf::GameObject* _Instance);

    bool PoolExists(const std::string& name) const { return m_Pools.count(name) > 0; }
    // Takes back every busy copy of the pool.
    void FreePool(const std::string& name);
    void FreeAllPools();
    // Destroys every copy of the pool and forgets it.
    void ReleasePool(const std::string& name);
    void ReleaseAllPools();
    const Pool* GetPool(const std::string& name) const;

private:
    rf::GameObject* MakeCopy(Pool& pool, size_t number);
    std::map<std::string, Pool> m_Pools;
};

// One pool to create.
struct PoolingObject {
    std::string m_ID;
    int m_Count = 0;
    rf::Template m_Template;
};

// Creates its pools in the scene's pool manager when first enabled.
class PoolGenerator : public rf::Component {
public:
    std::vector<PoolingObject> m_PoolingObjects;
    bool m_isLimited = false;
    rf::Ref<PoolManager> m_PoolManager;

protected:
    void OnFirstEnable() override;
};
