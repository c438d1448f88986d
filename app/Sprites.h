#pragma once
// The game's own sprites, drawn here as SVG from the theme's colours.
namespace veltrane {

/// Registers "veltrane_logo" with the renderer.
void RegisterGameSprites();

}  // namespace veltrane
