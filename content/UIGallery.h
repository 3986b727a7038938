#pragma once

namespace rf {
class Engine;
class Scene;
}  // namespace rf

namespace content {

constexpr const char* kUIGalleryScene = "UIGallery";

// Registers "UIGallery": every UI widget on one screen (buttons, toggles, an input field,
// images with fills and nine-slices, text styles and colour tags, a canvas group, a
// scroll list of 50 items, a three-page pager, and a popup over a blocker).
void RegisterUIGallery(rf::Engine& engine);
void BuildUIGallery(rf::Scene& scene);

}  // namespace content
