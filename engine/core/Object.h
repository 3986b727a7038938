#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace rf {

class Object;

// Shared between an object and every handle to it; the object clears `ptr` when it dies,
// so handles read as none from then on.
struct HandleBlock {
    Object* ptr = nullptr;
};

// Base of everything that lives in a scene (objects and components): a name, a unique
// instance id and the block that handles point to.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }
    // Unique for the run of the process, in creation order.
    uint64_t GetInstanceID() const { return m_InstanceId; }
    // The block handles (`Ref`) keep; valid as long as any handle lives.
    const std::shared_ptr<HandleBlock>& HandleBlockPtr() const { return m_Handle; }

protected:
    // Cuts every handle: from now on they read as none. Called when the object dies.
    void InvalidateHandles();

private:
    std::string m_Name;
    uint64_t m_InstanceId;
    std::shared_ptr<HandleBlock> m_Handle;
};

}  // namespace rf
