#include "sim/touch_commands.h"

#include <cmath>
#include <memory>
#include <optional>

#include "platform/ui/driver.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch_hardware.h"
#include "sim/button_commands.h"
#include "sim/screen_text.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// How often the screen reports a moving finger, how often a press grows harder, and how finely a
// sweep covers the screen: 20 rows of 20 points, closer than the smallest tile of any grid.
constexpr Duration kMoveInterval = milliseconds(16);
constexpr Duration kPressStep = milliseconds(50);
constexpr int kSweepRows = 20;
constexpr int kSweepColumns = 20;
constexpr Duration kDefaultDrag = milliseconds(500);
constexpr Duration kDefaultHold = milliseconds(1000);
constexpr Duration kDefaultPress = milliseconds(500);
constexpr double kFarthest = 100000;  // points; far beyond any screen
constexpr double kHardestPress = 1000;
constexpr int kMostFingers = 10;

// A point as written: a place on the screen, or the text of the view to aim at.
struct PointArg {
  std::optional<CGPoint> at;
  std::string text;
};

// Reads the point that starts at argument `i`; returns the index after it.
std::size_t readPoint(const CommandArgs& args, std::size_t i, PointArg& out) {
  if (i >= args.size()) args.fail("a point is missing: X Y, or a \"TEXT\" the screen shows");
  if (args.quoted(i)) {
    out.text = args.text(i);
    return i + 1;
  }
  const double x = args.number(i, -kFarthest, kFarthest);
  if (i + 1 >= args.size()) args.fail("a point needs both X and Y");
  out.at = CGPoint{x, args.number(i + 1, -kFarthest, kFarthest)};
  return i + 2;
}

// The optional time after the points, and nothing more.
Duration readTime(const CommandArgs& args, std::size_t i, Duration otherwise) {
  if (i + 1 < args.size()) args.fail("too many arguments");
  return i < args.size() ? args.milliseconds(i) : otherwise;
}

// Where the point is now: the centre of the front screen's button titled, or label reading, the
// text. None when no such view is showing.
std::optional<CGPoint> resolve(const PointArg& point) {
  if (point.at) return point.at;
  if (auto screen = topScreenController(); screen && screen->isViewLoaded()) {
    screen->view()->layoutIfNeeded();  // the places the screen's text is laid out from
  }
  std::shared_ptr<UIView> view;
  if (auto buttons = findButtonsWithTitle(point.text); !buttons.empty()) {
    view = buttons.front();
  } else {
    view = findLabelWithText(point.text);
  }
  if (!view) return std::nullopt;
  const CGRect f = view->frameInWindow();
  return CGPoint{f.midX(), f.midY()};
}

// One thing the fingers do, at a time from the start of the command.
struct Moment {
  Duration at;
  std::function<void()> act;
};

// Plays the moments in order (those at 0 at once); the command ends with the last.
void play(const std::vector<Moment>& moments, StepControl& control) {
  Duration last{0};
  for (const Moment& m : moments) {
    last = std::max(last, m.at);
    if (m.at == Duration{0}) {
      m.act();
    } else {
      control.after(m.at, m.act);
    }
  }
  if (last == Duration{0}) return control.done();
  control.after(last, [&control] { control.done(); });
}

// The fingers of one command, from the moment they touch the glass.
using Fingers = std::shared_ptr<std::vector<std::shared_ptr<UITouch>>>;

Moment putDown(const Fingers& fingers, std::vector<TouchHardware::Contact> contacts) {
  return {Duration{0}, [fingers, contacts] { *fingers = TouchHardware::putDown(contacts); }};
}

Moment lift(const Fingers& fingers, Duration at) {
  return {at, [fingers] { TouchHardware::lift(*fingers); }};
}

// One finger's moves along `path` (after its first point), `interval` apart.
void moveAlong(const Fingers& fingers, const std::vector<CGPoint>& path, Duration interval,
               std::vector<Moment>& out) {
  for (std::size_t k = 1; k < path.size(); ++k) {
    const CGPoint to = path[k];
    out.push_back({interval * static_cast<std::int64_t>(k), [fingers, to] {
                     TouchHardware::move({{fingers->front(), {to, 0}}});
                   }});
  }
}

// A step that first finds its points on the screen, then plays what the fingers do there.
OperatorStepPtr gesture(std::vector<PointArg> points,
                        std::function<std::vector<Moment>(const std::vector<CGPoint>&)> plan) {
  return makeStep([points = std::move(points), plan = std::move(plan)](StepControl& control) {
    std::vector<CGPoint> at;
    for (const PointArg& p : points) {
      const auto found = resolve(p);
      if (!found)
        return control.fail("nothing on the screen shows \"" + shortQuote(p.text) + "\"" +
                            screenShownNow());
      at.push_back(*found);
    }
    play(plan(at), control);
  });
}

}  // namespace

OperatorStepPtr parseTouchCommand(const CommandArgs& args) {
  PointArg point;
  if (readPoint(args, 0, point) != args.size()) args.fail("too many arguments");
  return gesture({point}, [](const std::vector<CGPoint>& at) {
    auto fingers = std::make_shared<std::vector<std::shared_ptr<UITouch>>>();
    return std::vector<Moment>{putDown(fingers, {{at[0], 0}}), lift(fingers, Duration{0})};
  });
}

OperatorStepPtr parseDragCommand(const CommandArgs& args) {
  PointArg from, to;
  const std::size_t next = readPoint(args, readPoint(args, 0, from), to);
  const Duration length = readTime(args, next, kDefaultDrag);
  return gesture({from, to}, [length](const std::vector<CGPoint>& at) {
    const std::int64_t steps = std::max<std::int64_t>(1, length / kMoveInterval);
    std::vector<CGPoint> path;
    for (std::int64_t k = 0; k <= steps; ++k) {
      const double f = static_cast<double>(k) / static_cast<double>(steps);
      path.push_back({at[0].x + (at[1].x - at[0].x) * f, at[0].y + (at[1].y - at[0].y) * f});
    }
    auto fingers = std::make_shared<std::vector<std::shared_ptr<UITouch>>>();
    std::vector<Moment> moments{putDown(fingers, {{path.front(), 0}})};
    moveAlong(fingers, path, length / steps, moments);
    moments.push_back(lift(fingers, length));
    return moments;
  });
}

OperatorStepPtr parseFingersCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "how many fingers");
  const double count = args.number(0, 1, kMostFingers);
  if (count != std::floor(count))
    args.fail("'" + shortQuote(args.text(0)) + "' is not a whole number of fingers");
  const Duration hold = readTime(args, 1, kDefaultHold);
  return gesture({}, [n = static_cast<int>(count), hold](const std::vector<CGPoint>&) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    std::vector<TouchHardware::Contact> contacts;
    for (int i = 1; i <= n; ++i) {
      contacts.push_back({{screen.width() * i / (n + 1), screen.height() / 2}, 0});
    }
    auto fingers = std::make_shared<std::vector<std::shared_ptr<UITouch>>>();
    return std::vector<Moment>{putDown(fingers, contacts), lift(fingers, hold)};
  });
}

OperatorStepPtr parsePressCommand(const CommandArgs& args) {
  if (namesHardwareKey(args)) return parseKeyPressCommand(args);
  PointArg point;
  const std::size_t next = readPoint(args, 0, point);
  if (next >= args.size()) args.fail("the force to press with is missing");
  const double force = args.number(next, 0, kHardestPress);
  const Duration length = readTime(args, next + 1, kDefaultPress);
  return gesture({point}, [force, length](const std::vector<CGPoint>& at) {
    const std::int64_t steps = std::max<std::int64_t>(1, length / kPressStep);
    auto fingers = std::make_shared<std::vector<std::shared_ptr<UITouch>>>();
    std::vector<Moment> moments{putDown(fingers, {{at[0], 0}})};
    for (std::int64_t k = 1; k <= steps; ++k) {
      // The last step presses with exactly the force asked for.
      const double now =
          k == steps ? force : force * static_cast<double>(k) / static_cast<double>(steps);
      moments.push_back({length * k / steps, [fingers, where = at[0], now] {
                           TouchHardware::move({{fingers->front(), {where, now}}});
                         }});
    }
    moments.push_back(lift(fingers, length));
    return moments;
  });
}

OperatorStepPtr parseSweepCommand(const CommandArgs& args) {
  args.expectCount(0, 0, "");
  return gesture({}, [](const std::vector<CGPoint>&) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    std::vector<CGPoint> path;
    for (int row = 0; row < kSweepRows; ++row) {
      for (int i = 0; i < kSweepColumns; ++i) {
        const int column = row % 2 == 0 ? i : kSweepColumns - 1 - i;  // back and forth
        path.push_back({screen.width() * (2 * column + 1) / (2 * kSweepColumns),
                        screen.height() * (2 * row + 1) / (2 * kSweepRows)});
      }
    }
    auto fingers = std::make_shared<std::vector<std::shared_ptr<UITouch>>>();
    std::vector<Moment> moments{putDown(fingers, {{path.front(), 0}})};
    moveAlong(fingers, path, kMoveInterval, moments);
    moments.push_back(lift(fingers, kMoveInterval * static_cast<std::int64_t>(path.size() - 1)));
    return moments;
  });
}

const std::vector<CommandDefinition>& touchCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"touch", "touch POINT",
       "put one finger down and lift it at POINT: X Y in points, or a \"TEXT\" the screen shows",
       parseTouchCommand},
      {"drag", "drag POINT POINT [MS]",
       "draw one finger from one point to the other over MS (default 500)", parseDragCommand},
      {"fingers", "fingers N [MS]",
       "lay N fingers (1 to 10) across the middle together, hold them MS (default 1000), lift them",
       parseFingersCommand},
      {"press", std::string(kKeyPressUsage) + " | POINT FORCE [MS]",
       std::string(kKeyPressSummary) +
           "; or put a finger down at POINT and press harder in steps up to FORCE over MS "
           "(default 500), then lift it",
       parsePressCommand},
      {"sweep", "sweep", "draw one finger over the whole screen, row by row", parseSweepCommand},
  };
  return commands;
}

}  // namespace dvz
