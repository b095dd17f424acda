#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/motion/altimeter.h"
#include "platform/motion/motion_manager.h"
#include "platform/ui/uikit.h"
#include "diagnostics/automatic/automatic_tests_view.h"

namespace dvz {

// The automatic-tests screen's scene.
inline const std::string kAutomaticTestScene = "automaticTestStoryboard";

// The pressure of the latest altimeter update that carried a relative altitude (kPa), shared by
// the scheduler, the altimeter's handler and the Barometer test.
using PressureHolder = std::shared_ptr<std::optional<double>>;
// The motion authorisation as the scheduler found it: "NA", "restricted", "denied", "authorized".
using StatusHolder = std::shared_ptr<std::string>;

// The nib of the screen's cells.
inline const std::string kAutomaticTestsCellNib = "AutomaticTestsCell";

// A result a test writes in its row: the text and its colour.
struct AutomaticRowResult {
  std::string text;
  UIColor colour;
};

// What one row of the automatic-tests screen shows besides the entry's name: its test's image, and
// the result the test has written (none until then). A long list has many rows, so a row only
// points at its image and its result, which the rows that show the same share.
struct AutomaticTestRow {
  std::shared_ptr<UIImage> image;
  const AutomaticRowResult* result = nullptr;
};

// A row of the screen's table: the nib's row at the top of the cell, the spacing below it.
class AutomaticTestsCell : public UITableViewCell {
 public:
  using UITableViewCell::UITableViewCell;
  std::shared_ptr<AutomaticTestsView> row;
  void show(const std::string& name, const AutomaticTestRow& content);
  void layoutSubviews() override;
};

// The automatic-tests screen: one row per entry of the automatic list, the unattended tests on a
// fixed time grid, and the hand-back to the runner through the flags of the never-shown shared
// instance once the test at the closing row has finished.
//
// Every delayed step holds the screen, so steps that come due after it has closed still run
// against it; they touch only its rows and streams.
class AutomaticTestViewController : public UIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
 public:
  // A test's step, run with the screen and the row index.
  using TestStep = std::function<void(AutomaticTestViewController&, long)>;

  // The plain initialiser (the shared instance).
  AutomaticTestViewController() = default;
  // The storyboard's: the scene's own view and outlets.
  struct FromArchive {};
  explicit AutomaticTestViewController(FromArchive) : fromArchive_(true) {}
  ~AutomaticTestViewController() override;

  std::shared_ptr<UILabel> AutoTitleLabel;
  // The rows, in list order; cells only for those on the screen.
  std::shared_ptr<UITableView> automaticTableView;
  NSLayoutConstraintPtr automaticTableViewTopConstraint;
  // A row's own height, and the room between one row and the next.
  double rowHeight = 40;
  double rowSpacing = 12;
  // The automatic phase has ended and manual tests follow.
  bool bPerformManualTest = false;
  // The automatic phase has ended and the list has no manual test.
  bool bSkipManualTest = false;
  // The rows: testView[i] shows entry i of the automatic list, whose name is rowName(i).
  std::vector<AutomaticTestRow> testView;
  const std::string& rowName(long index) const;
  std::shared_ptr<CMMotionManager> motionManager = std::make_shared<CMMotionManager>();

  void loadView() override;
  void viewDidLoad() override;
  void buildTestRows();
  // The closing step every test runs with its row: at the closing row, the hand-back flag and the
  // dismissal.
  void handBackIfLastRow(long row);

  // The table's questions.
  std::int64_t tableView_numberOfRowsInSection(UITableView& tableView,
                                               std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) override;
  double tableView_heightForRowAtIndexPath(UITableView& tableView,
                                           const NSIndexPath& indexPath) override;

  // The schedule.
  void setRowImage(long index);
  // Starts what the row's test reads (a motion stream, battery monitoring); the row's image asset.
  const char* prepareTestAndImageName(const std::string& name);
  void scheduleAutomaticTests();
  static void altitudeUpdateHandler(const PressureHolder& lastPressure,
                                    std::shared_ptr<const CMAltitudeData> data, NSErrorPtr error);

  // The "Running" steps.
  void markRowRunning(long index, long delayMs, TestStep step);
  void markBarometerRowRunning(long index, PressureHolder lastPressure,
                               StatusHolder motionAuthorizationStatus,
                               std::shared_ptr<CMAltimeter> altimeter);
  void markOrientationRowRunning(long index);

  // The motion and pressure sensor tests.
  void runAccelerometerTest(long index);
  void runGravityTest(long index);
  void runGyroscopeTest(long index);
  void runMagnetometerTest(long index);
  void runOrientationTest(long index);
  void runBarometerTest(long index, const PressureHolder& lastPressure,
                        const StatusHolder& motionAuthorizationStatus,
                        std::shared_ptr<CMAltimeter> altimeter);
  void stopMotionUpdates(long index, void (CMMotionManager::*stop)());
  void stopAltimeterUpdates(const std::shared_ptr<CMAltimeter>& altimeter, long index);

  // The device checks.
  void runBatteryTest(long index);
  void runInternalMemoryTest(long index);
  void runProcessorTest(long index);
  void runRAMTest(long index);
  void runSIMCardTest(long index);
  void runUSBTest(long index);

 private:
  enum class Verdict { Pass, Fail, NA, Denied };

  std::shared_ptr<AutomaticTestViewController> self() {
    return sharedAs<AutomaticTestViewController>();
  }
  AutomaticTestRow* rowAt(long index);
  // A row's result and its colour, on its cell too while the row is on the screen.
  void setRowResult(long index, const std::string& text, UIColor colour);
  // Shows the row's content again on its cell, if it has one.
  void showRow(long index);
  void reportVerdict(long index, const std::string& name, Verdict verdict);
  // The motion family: NA without the sensor, Fail without a sample or a running stream.
  void runMotionTest(long index, const std::string& name, CMMotionStream stream);
  // The row after which the runner takes over: the last one whose name is a test.
  bool isClosingRow(long row) const;
  void setHandBackFlag() const;
  // Processor, RAM, SIM Card and USB: the flag at the verdict, the dismissal 2000 ms later.
  void handBackLater(long row);

  bool fromArchive_ = false;
  // The list the rows were made from.
  std::shared_ptr<const std::vector<std::string>> rowNames_;
  // One image per name, shared by the rows that show it.
  std::map<std::string, std::shared_ptr<UIImage>> images_;
  // Every result written so far, once each.
  std::vector<std::unique_ptr<AutomaticRowResult>> results_;
};

// The never-shown instance that carries the hand-back flags; made on first use.
std::shared_ptr<AutomaticTestViewController> sharedAutomaticTestViewController();

// Forgets the shared instance (test isolation).
void resetSharedAutomaticTestViewControllerForTesting();

// The scene, the row nib and the rows' images.
void registerAutomaticTestResources();

}  // namespace dvz
