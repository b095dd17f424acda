#include "sim/screen_text.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/ui/render.h"

namespace dvz {
namespace {

// Characters, not bytes: prompt titles hold curly quotes.
std::size_t displayWidth(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string renderPermissionPrompt(const PermissionPrompt& prompt) {
  const std::vector<std::string> lines = {prompt.title, "[Allow] [Don't Allow]"};
  std::size_t width = 0;
  for (const auto& l : lines) width = std::max(width, displayWidth(l));
  const std::string edge = "+" + std::string(width + 2, '=') + "+\n";
  std::string out = edge;
  for (const auto& l : lines) out += "| " + l + std::string(width - displayWidth(l), ' ') + " |\n";
  return out + edge;
}

std::string operatorScreen() {
  std::string out = renderScreen();
  for (const PermissionPrompt& prompt : PermissionPrompts::allPending()) {
    out += renderPermissionPrompt(prompt);
  }
  return out;
}

bool screenShowsText(const std::string& text) {
  std::istringstream in(operatorScreen());
  std::string line;
  std::getline(in, line);  // "== ClassName ==" names no visible text
  while (std::getline(in, line)) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace dvz
