/*
 * Registers the group's fields under the names that templates use; the group itself only holds the
 * values and applies none of them.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup) {
    type.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
