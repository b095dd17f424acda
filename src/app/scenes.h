#pragma once

namespace dvz {

// The scenes of the storyboard "Main" and the application's image assets.
void registerApplicationScenes();
void registerApplicationImages();

}  // namespace dvz
