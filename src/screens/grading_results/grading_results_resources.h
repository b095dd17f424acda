#pragma once

namespace dvz {

// The grading and results screens' resources: the scenes "gradingStoryboard" and
// "resultStoryboard" of the storyboard "Main", the nibs of the result rows and the empty state, and
// the image assets they show.
void registerGradingResultsResources();

}  // namespace dvz
