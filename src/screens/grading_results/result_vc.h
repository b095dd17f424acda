#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/gesture.h"
#include "platform/ui/layout.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/table_view.h"
#include "platform/ui/view_controller.h"
#include "screens/grading_results/empty_view.h"
#include "screens/grading_results/result_table_view_cell.h"

namespace dvz {

inline constexpr const char* kResultScene = "resultStoryboard";
inline const std::string allTestDoneMessage = "*%Hello#AllTestDone#pass#%*";
inline constexpr const char* kFinalPageTitle = "QuellMar Devezo Devizevivod";
inline constexpr const char* kFinalPageMessage =
    "Congratulations!!! \n\nDevizevivod has been completed.";
inline constexpr const char* kNoAutomaticResultText = "No automatic result to show";
inline constexpr const char* kNoManualResultText = "No manual result to show";

// The last screen of a run: the records of the shared runner in three tabs (automatic, manual,
// grading), and the submit that ends the run.
class ResultVC : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
 public:
  // Outlets of the scene.
  std::shared_ptr<UIButton> gradingResultButton, manualResultButton, automaticResultButton;
  std::shared_ptr<UIStackView> topStackView;
  std::shared_ptr<UIButton> submitButton;
  std::shared_ptr<UITableView> tableView;
  std::shared_ptr<UIView> autoBottomview, manualBottomview, gradingBottomview;
  NSLayoutConstraintPtr autoBottomviewHeight, manualBottomviewHeight, gradientBottomviewHeight;
  NSLayoutConstraintPtr autoBottomviewTop, manualBottomviewTop, gradientBottomviewTop;
  NSLayoutConstraintPtr submitButtonTopConstraint, tableViewLeadingConstraint,
      tableViewTrailingConstraint, tableViewTopConstraint;

  bool automaticButtonPressed = true;
  bool manualButtonPressed = false;
  bool gradingButtonPressed = false;
  std::vector<std::string> ResultArr;
  std::shared_ptr<EmptyView> EmptyTabView = std::make_shared<EmptyView>(CGRectZero);

  // The scene builds the view with its outlets.
  void loadView() override;
  void viewDidLoad() override;

  virtual void automaticResultButtonAction(UIButton& sender);
  virtual void manualResultButtonAction(UIButton& sender);
  virtual void gradingResultButtonAction(UIButton& sender);
  virtual void submitButtonAction(UIButton& sender);
  virtual void handleSwipe(UISwipeGestureRecognizer& sender);

  std::int64_t tableView_numberOfRowsInSection(UITableView& tableView,
                                               std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) override;
  double tableView_heightForRowAtIndexPath(UITableView& tableView,
                                           const NSIndexPath& indexPath) override;

 private:
  void selectListTab(UIButton& sender, const std::string& prefix, const std::string& emptyText);
  void showUnderline(const std::shared_ptr<UIView>& selected);
  void colourTabTitles(const std::shared_ptr<UIButton>& selected);
  void readRecords(const std::string& prefix);
  void showEmptyView(const std::string* text);
  std::shared_ptr<UITableViewCell> fillResultCell(UITableView& table, const NSIndexPath& path);
  std::shared_ptr<ResultVC> self() { return sharedAs<ResultVC>(); }
};

// The last step of a run: the final message to the station, both screens dismissed, and the end of
// the process with status 0 once the message has left (or the station is gone; at most 2 s).
void finishRunAndExit(const std::shared_ptr<UIViewController>& finalPage,
                      const std::shared_ptr<UIViewController>& results);
inline constexpr Duration kFinalMessageWaitLimit = milliseconds(2000);

// The scene "resultStoryboard" of the storyboard "Main".
void registerResultScene();

}  // namespace dvz
