#include "sim/command_table.h"

#include "sim/builtin_commands.h"

namespace dvz {

const std::vector<CommandSpec>& commandTable() {
  static const std::vector<CommandSpec> table = {
      {"wait", "wait \"TEXT\" [MS]",
       "wait until the screen shows TEXT (a label, button, alert or prompt); fail after MS "
       "(default 30000)",
       parseWaitCommand},
      {"tap", "tap \"TITLE\"", "tap the button or alert action titled TITLE on the front screen",
       parseTapCommand},
      {"sleep", "sleep MS", "let MS milliseconds pass", parseSleepCommand},
      {"background", "background", "send the application to the background",
       parseBackgroundCommand},
      {"foreground", "foreground", "bring the application back from the background",
       parseForegroundCommand},
      {"answer", "answer allow|deny", "answer the permission prompt that is up",
       parseAnswerCommand},
      {"quit", "quit", "end the application", parseQuitCommand},
  };
  return table;
}

const CommandSpec* findCommand(const std::string& name) {
  for (const CommandSpec& spec : commandTable()) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

std::string commandsHelp() {
  std::size_t width = 0;
  for (const CommandSpec& spec : commandTable()) width = std::max(width, spec.usage.size());
  std::string out;
  for (const CommandSpec& spec : commandTable()) {
    out += "  " + spec.usage + std::string(width - spec.usage.size() + 2, ' ') + spec.summary + "\n";
  }
  return out;
}

}  // namespace dvz
