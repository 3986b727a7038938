/*
 * Gives each object the next id, counting from 1, and a handle block that points back until the
 * object dies.
 */
#include "engine/core/Object.h"

namespace rf {

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : m_InstanceId(NextInstanceId()), m_Handle(std::make_shared<HandleBlock>()) { m_Handle->ptr = this; }

Object::~Object() { InvalidateHandles(); }

void Object::InvalidateHandles() {
    if (m_Handle) m_Handle->ptr = nullptr;
}

}  // namespace rf
