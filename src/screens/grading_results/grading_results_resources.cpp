/*
 * Gathers the registrations of both screens and the loading animation, so that lookups by name,
 * such as the submit step asking for kResultScene, can find them.
 */
#include "screens/grading_results/grading_results_resources.h"

#include "core/loading_animation.h"
#include "platform/ui/image.h"
#include "screens/grading_results/empty_view.h"
#include "screens/grading_results/grading_vc.h"
#include "screens/grading_results/result_rows.h"
#include "screens/grading_results/result_table_view_cell.h"
#include "screens/grading_results/result_vc.h"

namespace dvz {

void registerGradingResultsResources() {
  registerGradingScene();
  registerResultScene();
  registerResultTableViewCellNib();
  registerEmptyViewNib();
  registerLoadingAnimation();
  UIImage::registerAssetName(kEmptyViewImage);
  // An icon added to resultIconNames needs no change here.
  for (const std::string& name : resultIconNames()) UIImage::registerAssetName(name);
}

}  // namespace dvz
