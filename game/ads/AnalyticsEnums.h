#pragma once
#include <cstdint>

// Category of an analytics event; sent as its name, or as its value where an event asks.
enum class ETrackingEventCategory : int32_t { SCREENVIEW = 0, GAMEPLAY = 1, METAUSAGE = 2, UIINTERACTION = 3 };

// The screen an action started from.
enum class ETrackingEventActionFrom : int32_t { MAINVIEW, WINVIEW, WHEELOFFORTUNE, SHOPPAGE2, WINBALL };

const char* CategoryName(ETrackingEventCategory category);
const char* ActionFromName(ETrackingEventActionFrom from);
