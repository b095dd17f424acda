// Screen Touch: after its introductory page, a grid of blue tiles fills the screen and every tile a
// finger touches turns white. Clearing them all within the 25 s countdown passes; otherwise the
// test offers a retry, and "No" fails it.
#include <numeric>

#include "core/main_skip_button.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/touch_tests.h"
#include "diagnostics/camera_display/touch_views.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// Scheduling and cancelling must use this same string, because a pending tick is found by its
// name.
constexpr const char* kTick = "count_update_ScreenTouch";
// Registration and dequeuing must both use this identifier, or no cell can be made.
constexpr const char* kCellIdentifier = "Cell1";
constexpr std::int64_t kCountdownSeconds = 25;

// The tile size by device class, as fractions of the screen, and how many tiles that makes.
struct Grid {
  // The count must agree with the percentages: 20 by 10 gives 5 columns of 10 rows, 50 tiles; 10
  // by 5 gives 10 columns of 20 rows, 200 tiles. With a larger count some tiles would lie off the
  // screen and the test could not be passed.
  double widthPercent, heightPercent;
  std::int64_t tiles;
};

Grid gridForDevice() { return modelIsIPad() ? Grid{10, 5, 200} : Grid{20, 10, 50}; }

}  // namespace

// Shows the page and then either waits for a tap on the icon or, on a retry, calls the same
// handler directly. The retry returns before a new skip button is made, so the handler then works
// on the button that tempUiButton already holds, which must not be null.
void ViewController::startScreenTouchTest() {
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  auto icon = makeIconButton("touchscreen120");
  // The icon's action holds the runner weakly, so a button that outlives it neither keeps it alive
  // nor calls into it.
  std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
  icon->addTarget(
      weak, "buttonActionScreenTouchWithSender:", [weak](const std::shared_ptr<UIButton>& sender) {
        if (auto runner = weak.lock()) runner->buttonActionScreenTouchWithSender(*sender);
      });
  // A retry starts the grid at once. It names the page too, so that the touches come here even
  // when the test before left another title.
  titlelabelTest->setText(kScreenTouchTitle);
  if (bRetap) {
    buttonActionScreenTouchWithSender(*icon);
    return;
  }
  discriptionLabel->setAttributedText(*makeTapIconDescription(
      kScreenTouchTitle, true, "\n\nMove your finger on the screen to clear all tiles."));
  auto skip = makeMainSkipButton(icon, kScreenTouchTitle);
  ManualViewController->view()->addSubview(skip);
  // The handler finds the skip button through this field and takes it off the page when the grid
  // starts.
  tempUiButton = skip;
}

// Turns the introductory page into the grid and starts the countdown. The counter, the cleared
// tiles and touchComplete are all reset before the first tick, since that tick already reads them.
void ViewController::buttonActionScreenTouchWithSender(UIButton& sender) {
  sender.hidden = true;
  tempUiButton->hidden = true;
  tempUiButton->removeFromSuperview();
  UIApplication::sharedApplication().idleTimerDisabled = true;
  counter = kCountdownSeconds;
  discriptionLabel->setText("");

  Countlabelinfo->hidden = false;
  Countlabelinfo->backgroundColor = UIColor::clearColor();
  Countlabelinfo->textColor = UIColor::blackColor();
  // A band 150 points high across the middle of the screen: at a height of 800 it starts at (800 -
  // 150) / 2 = 325.
  Countlabelinfo->frame = CGRectMake(0, (screenHeight() - 150) / 2, screenWidth(), 150);
  Countlabelinfo->textAlignment = NSTextAlignment::Center;
  Countlabelinfo->numberOfLines = 0;
  Countlabelinfo->font = UIFont::boldSystemFontOfSize(22);

  // Every grid starts with no tile cleared.
  Selected_Cell_Arr.clear();
  // The touch dispatch drops Screen Touch touches while this is true, so a value left from a
  // completed grid would keep every tile blue.
  touchComplete = false;

  const CGRect screen = UIScreen::mainScreen().bounds();
  collectionView->frame = screen;
  collectionView->backgroundColor = UIColor::whiteColor();
  collectionView->dataSource = std::static_pointer_cast<ViewController>(shared_from_this());
  collectionView->registerClass_forCellWithReuseIdentifier<UICollectionViewCell>(kCellIdentifier);
  // A finger dragged over the tiles must clear them, not scroll the grid away from under it.
  collectionView->scrollEnabled = false;
  auto page = ManualViewController->view();
  page->addSubview(collectionView);
  page->addSubview(Countlabelinfo);
  // The grid covers the whole screen, so the countdown has to lie above it to be seen.
  page->bringSubviewToFront(Countlabelinfo);

  const Grid grid = gridForDevice();
  if (auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(
          collectionView->collectionViewLayout)) {
    // Without insets and spacing the tiles fill the screen exactly. Any gap would push tiles onto
    // another row or past the edge.
    layout->sectionInset = {0, 0, 0, 0};
    layout->minimumInteritemSpacing = 0;
    layout->minimumLineSpacing = 0;
    // On a 390 by 800 phone screen a tile is 390 * 20 / 100 = 78 wide and 800 * 10 / 100 = 80
    // high.
    layout->itemSize = {screen.width() * grid.widthPercent / 100,
                        screen.height() * grid.heightPercent / 100};
  }
  // The size of this array is what counts: the data source reports it as the number of tiles, and
  // a full clear is measured against it.
  Total_Cell_arr.resize(static_cast<std::size_t>(grid.tiles));
  std::iota(Total_Cell_arr.begin(), Total_Cell_arr.end(), 0);
  // The first tick runs at once, so the label shows 25 without a second's delay.
  count_update_ScreenTouch();
}

// Shows the number, lowers it and books the next tick, until time runs out or the grid is clear.
// From 25, the twenty-fifth tick, 24 s after the first, lowers the counter to 0 and goes on to the
// verdict. A full clear is noticed only at the next tick, so up to a second after the last tile.
void ViewController::count_update_ScreenTouch() {
  Countlabelinfo->setText(std::to_string(counter));
  --counter;
  if (counter >= 1) {
    performInAttempt(kTick, seconds(1.0), &ViewController::count_update_ScreenTouch);
    if (!touchComplete) return;
  }

  // When the grid was cleared early, the tick booked a few lines above is still waiting; it would
  // bring a second verdict.
  MainQueue::main().cancelPreviousPerformRequests(this, kTick);
  // Reloading asks the data source for the tiles again, which paints them blue, so that white ones
  // do not carry over into the next grid.
  collectionView->reloadData();
  collectionView->removeFromSuperview();
  auto imageView = std::make_shared<UIImageView>(CGRectMake(0, 0, 100, 100));
  imageView->setCenter(view()->center());
  ManualViewController->view()->addSubview(imageView);
  Countlabelinfo->setText("");
  Countlabelinfo->hidden = true;
  Countlabelinfo->removeFromSuperview();

  discriptionLabel->setText("");
  // The verdict compares the counts, not touchComplete: 49 of 50 fails, 50 of 50 passes, even on
  // the last tick.
  if (Selected_Cell_Arr.size() < Total_Cell_arr.size()) {
    Selected_Cell_Arr.clear();
    imageView->image = UIImage::imageNamed("screen_touch_fail");
    // The fail image stays for 2 s before the retry question takes its place.
    afterInAttempt(milliseconds(2000),
                   [imageView](ViewController& runner) { runner.askScreenTouchRetry(imageView); });
    return;
  }
  imageView->image = UIImage::imageNamed("screen_touch_pass");
  TestResult.push_back("M_" + kScreenTouchTitle + "#Pass");
  ptMan->sendObject(hostMessage(kScreenTouchTitle, "pass"), hostMessageFrameType);
  afterInAttempt(milliseconds(2500),
                 [imageView](ViewController& runner) { runner.finishScreenTouchPass(imageView); });
}

// The page is dismissed before the prompt is presented, because the runner itself presents both.
// "Yes" runs the test again without recording a result; only "No" reports the failure.
void ViewController::askScreenTouchRetry(const std::shared_ptr<UIImageView>& imageView) {
  imageView->hidden = true;
  imageView->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  auto prompt = makeRetryAlert(
      kScreenTouchTitle, [](ViewController& runner) { runner.retryCurrentTest(); },
      [](ViewController& runner) {
        runner.reportVerdictAndContinue(hostMessage(kScreenTouchTitle, "Fail"),
                                        "M_" + kScreenTouchTitle + "#Fail");
      });
  presentViewController(prompt, true);
}

void ViewController::finishScreenTouchPass(const std::shared_ptr<UIImageView>& imageView) {
  resetCounterAndFinishTest(imageView);
}

// Called for touches that begin, move or end while the grid is not yet clear. One touch of the set
// is used, so of several fingers in the same event one clears a tile.
void ViewController::clearTouchedTile(const UITouchSet& touches) {
  if (touches.empty()) return;
  const auto& touch = *touches.begin();
  const auto item =
      collectionView->indexPathForItemAtPoint(touch->locationInView(collectionView.get()));
  // A point outside every tile gives no item, and an item without a cell on screen gives null;
  // both leave the count unchanged.
  const auto cell = item ? collectionView->cellForItemAtIndexPath(*item) : nullptr;
  if (!cell) {
    Console::print("Touch not working");
    return;
  }
  cell->backgroundColor = UIColor::whiteColor();
  // A finger moving within one tile reports it many times. Each tile is stored once, as repeats
  // would bring the count to 50 with blue tiles left.
  if (std::find(Selected_Cell_Arr.begin(), Selected_Cell_Arr.end(), item->item()) ==
      Selected_Cell_Arr.end()) {
    Selected_Cell_Arr.push_back(item->item());
  }
  if (Selected_Cell_Arr.size() == Total_Cell_arr.size()) touchComplete = true;
}

std::int64_t ViewController::collectionView_numberOfItemsInSection(UICollectionView&,
                                                                   std::int64_t) {
  return static_cast<std::int64_t>(Total_Cell_arr.size());
}

// Paints every tile blue without looking at Selected_Cell_Arr. A reload in mid-test would
// therefore turn cleared tiles blue while they still count as cleared.
std::shared_ptr<UICollectionViewCell> ViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& grid, const NSIndexPath& indexPath) {
  auto cell = grid.dequeueReusableCellWithReuseIdentifier_forIndexPath(kCellIdentifier, indexPath);
  cell->backgroundColor = themeBlue();
  // The tiles touch each other, so this thin white border is what sets one blue tile apart from
  // the next.
  cell->layer().borderWidth = 0.5;
  cell->layer().borderColor = UIColor::whiteColor();
  cell->userInteractionEnabled = true;
  return cell;
}

}  // namespace dvz
