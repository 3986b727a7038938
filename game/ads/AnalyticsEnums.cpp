/*
 * Maps the analytics enums to fixed strings that match the enumerators' spelling, so renaming a
 * string changes what reports receive.
 */
#include "game/ads/AnalyticsEnums.h"

const char* CategoryName(ETrackingEventCategory category) {
    switch (category) {
        case ETrackingEventCategory::SCREENVIEW: return "SCREENVIEW";
        case ETrackingEventCategory::GAMEPLAY: return "GAMEPLAY";
        case ETrackingEventCategory::METAUSAGE: return "METAUSAGE";
        case ETrackingEventCategory::UIINTERACTION: return "UIINTERACTION";
    }
    // Reached only by a number cast to the enum that matches no enumerator; without a default
    // label, compilers can warn about a forgotten case.
    return "UNKNOWN";
}

const char* ActionFromName(ETrackingEventActionFrom from) {
    switch (from) {
        case ETrackingEventActionFrom::MAINVIEW: return "MAINVIEW";
        case ETrackingEventActionFrom::WINVIEW: return "WINVIEW";
        case ETrackingEventActionFrom::WHEELOFFORTUNE: return "WHEELOFFORTUNE";
        case ETrackingEventActionFrom::SHOPPAGE2: return "SHOPPAGE2";
        case ETrackingEventActionFrom::WINBALL: return "WINBALL";
    }
    return "UNKNOWN";
}
