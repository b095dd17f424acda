/*
 * Builds operator steps from plain functions, which receive the control of the run that started
 * them.
 */
#include "sim/operator_step.h"

namespace dvz {
namespace {

class SimpleStep final : public OperatorStep {
 public:
  explicit SimpleStep(std::function<void(StepControl&)> start) : start_(std::move(start)) {}
  void start(StepControl& control) const override { start_(control); }

 private:
  std::function<void(StepControl&)> start_;
};

}  // namespace

// The function has to end the step through the control, now or later; makeChangeStep() does so
// right after its change.
OperatorStepPtr makeStep(std::function<void(StepControl&)> start) {
  return std::make_shared<SimpleStep>(std::move(start));
}

OperatorStepPtr makeChangeStep(std::function<void()> change) {
  return makeStep([change = std::move(change)](StepControl& control) {
    change();
    control.done();
  });
}

}  // namespace dvz
