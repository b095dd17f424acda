#include "platform/ui/render.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/driver.h"

namespace dvz {
namespace {

// The position is (y, x), so comparing pairs orders lines top to bottom, then left to right.
struct Line {
  std::pair<double, double> position;
  std::string text;
};

// The lines of the visible layers under `layer`, placed from the view's origin.
void collectLayers(const CALayer& layer, CGPoint origin, std::vector<Line>& out) {
  for (const auto& sublayer : layer.sublayers) {
    if (sublayer->hidden) continue;
    const CGPoint at{origin.x + sublayer->frame.minX(), origin.y + sublayer->frame.minY()};
    if (const std::string text = sublayer->renderLine(); !text.empty()) {
      out.push_back({{std::round(at.y), std::round(at.x)}, text});
    }
    collectLayers(*sublayer, at, out);
  }
}

void collect(const std::shared_ptr<UIView>& view, std::vector<Line>& out) {
  if (view->hidden || view->alpha <= 0) return;
  const std::string text = view->renderLine();
  if (!text.empty()) out.push_back({readingPosition(*view), text});
  collectLayers(view->layer(), view->frameInWindow().origin, out);
  if (!view->renderSubviews()) return;
  for (const auto& child : view->subviewList()) collect(child, out);
}

std::uint64_t gRenderings = 0;

}  // namespace

std::pair<double, double> readingPosition(const UIView& view) {
  const CGRect f = view.frameInWindow();
  // Rounding lets tiny offsets share a row: tops of 9.8 and 10.2 both become 10, and x then
  // decides the order.
  return {std::round(f.minY()), std::round(f.minX())};
}

std::uint64_t screenRenderings() { return gRenderings; }

std::string renderViewTree(const std::shared_ptr<UIView>& root) {
  if (!root) return {};
  std::vector<Line> lines;
  collect(root, lines);
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.position < b.position; });
  std::string out;
  for (const auto& l : lines) {
    // Each non-empty line of the view's text on a line of its own.
    for (std::size_t at = 0; at < l.text.size();) {
      const std::size_t end = std::min(l.text.find('\n', at), l.text.size());
      if (end > at) out.append(l.text, at, end - at).push_back('\n');
      at = end + 1;
    }
  }
  return out;
}

std::string renderScreen(bool* treeShowsText) {
  ++gRenderings;
  if (treeShowsText != nullptr) *treeShowsText = false;
  auto screen = topScreenController();
  if (!screen || !screen->isViewLoaded()) return "(no screen)\n";
  auto view = screen->viewIfLoaded();
  view->layoutIfNeeded();
  const std::string tree = renderViewTree(view);
  if (treeShowsText != nullptr) *treeShowsText = !tree.empty();
  std::string out = "== " + screen->className() + " ==\n" + tree;
  bool above = false;
  auto window = UIApplication::sharedApplication().keyWindow();
  for (auto c = window->rootViewController(); c; c = c->presentedViewController()) {
    if (c == screen) above = true;
    if (auto alert = std::dynamic_pointer_cast<UIAlertController>(c); alert && above) {
      out += alert->renderBox();
    }
  }
  return out;
}

std::string describeViewTree(const std::shared_ptr<UIView>& root) {
  std::ostringstream os;
  struct Walk {
    // Prints each frame in its superview's coordinates and descends into every subview, even where
    // renderSubviews is false.
    static void run(const std::shared_ptr<UIView>& v, int depth, std::ostringstream& os) {
      os << std::string(static_cast<std::size_t>(depth) * 2, ' ') << v->className() << " "
         << v->frame;
      if (v->hidden) os << " hidden";
      if (v->alpha != 1) os << " alpha=" << v->alpha;
      if (const auto text = v->renderLine(); !text.empty()) os << " \"" << text << "\"";
      os << "\n";
      for (auto& child : v->subviews()) run(child, depth + 1, os);
    }
  };
  if (root) Walk::run(root, 0, os);
  return os.str();
}

}  // namespace dvz
