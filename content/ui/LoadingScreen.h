#pragma once

namespace game {
class PreloadManager;
}

namespace content {

// The start-up loading canvas over the menu: a progress line, the name and the icon of the
// file being read. Built hidden; the preloader shows it when there is anything to read
// and fades it out after its summary.
void BuildLoadingScreen(game::PreloadManager& preload);

}  // namespace content
