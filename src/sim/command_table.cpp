/*
 * Joins the rows of the basic commands and of the command families into one table, from which
 * commands are looked up and the help text is made. The table is built on first use and not
 * changed afterwards, which keeps the pointers from findCommand valid until the program ends. A
 * command thus needs only its row to be both found and listed.
 */
#include "sim/command_table.h"

#include "sim/audio_commands.h"
#include "sim/builtin_commands.h"
#include "sim/button_commands.h"
#include "sim/camera_commands.h"
#include "sim/device_commands.h"
#include "sim/display_commands.h"
#include "sim/grading_commands.h"
#include "sim/location_commands.h"
#include "sim/radio_commands.h"
#include "sim/touch_commands.h"
#include "sim/url_commands.h"

namespace dvz {

namespace {

std::vector<CommandDefinition> makeTable() {
  std::vector<CommandDefinition> table = {
      {"wait", "wait \"TEXT\" [MS]",
       "wait until a label, button, alert or prompt shows TEXT; fail after MS (default 30000)",
       parseWaitCommand},
      {"tap", "tap \"TITLE\" [N]",
       "tap the button or alert action titled TITLE on the front screen (an image-only button by "
       "its image's name); of several alike, the Nth in reading order",
       parseTapCommand},
      {"sleep", "sleep MS", "let MS milliseconds pass", parseSleepCommand},
      {"background", "background", "send the application to the background",
       parseBackgroundCommand},
      {"foreground", "foreground", "bring the application back from the background",
       parseForegroundCommand},
      {"interrupt", "interrupt [MS]",
       "a system alert over the application for MS ms (default 2000): it resigns active and "
       "becomes active again without going to the background",
       parseInterruptCommand},
      {"answer", "answer allow|deny", "answer the permission prompt that is up",
       parseAnswerCommand},
      {"quit", "quit", "end the application", parseQuitCommand},
  };
  // Each later family of commands keeps its rows beside its own steps.
  for (const auto* family :
       {&gradingCommands(), &deviceCommands(), &displayCommands(), &radioCommands(),
        &touchCommands(), &locationCommands(), &urlCommands(), &audioCommands(),
        &cameraCommands(), &buttonCommands()}) {
    // Rows are copied in the order of the families, which is also their order in the help: grading
    // commands follow `quit`, button commands come last.
    table.insert(table.end(), family->begin(), family->end());
  }
  return table;
}

}  // namespace

const std::vector<CommandDefinition>& commandTable() {
  static const std::vector<CommandDefinition> table = makeTable();
  return table;
}

const CommandDefinition* findCommand(const std::string& name) {
  for (const CommandDefinition& entry : commandTable()) {
    // The first row with the name wins, so a later family cannot replace an earlier command by
    // repeating its name.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::string commandsHelp() {
  std::size_t width = 0;
  // The widest usage sets the column. It is taken over the same rows as below, so the unsigned
  // subtraction there cannot wrap.
  for (const CommandDefinition& entry : commandTable()) width = std::max(width, entry.usage.size());
  std::string out;
  for (const CommandDefinition& entry : commandTable()) {
    // Pads each usage so that the summaries line up: with a width of 40, `sleep MS` (8 characters)
    // gets 34 spaces, and the widest usage gets 2.
    out += "  " + entry.usage + std::string(width - entry.usage.size() + 2, ' ') + entry.summary +
           "\n";
  }
  return out;
}

}  // namespace dvz
