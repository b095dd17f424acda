#pragma once

namespace dvz {

// Registers the application's resources (storyboard scenes, image assets) with the platform.
void registerApplicationResources();

// Registers the resources, installs the application delegate and launches the application: the
// first runner appears and the application becomes active. The main queue must be installed.
void launchApplication();

}  // namespace dvz
