/*
 * Registers ABTestContent for reflection; of its fields, only newUiFont is described.
 */
#include "game/config/ABTestContent.h"

#include "game/config/ReflectionDescribe.h"

void ABTestContent::RegisterReflection() {
    RegisterReflectedType<ABTestContent>("ABTestContent");
}
