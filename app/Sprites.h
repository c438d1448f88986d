#pragma once
// The game's own sprites, drawn here as SVG from the theme's colours.
#include <string>

namespace veltrane {

/// The logo as SVG: a rounded tile holding three by three cells of the values 1 to 9, the 9
/// gold. Also the desktop icon, rasterised from it at build time.
std::string LogoSvg();

/// Registers "veltrane_logo" and the shapes of the values with the renderer.
void RegisterGameSprites();

}  // namespace veltrane
