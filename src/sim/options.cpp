/*
 * Turns the program's arguments into a ParsedOptions: either the options to run with, or a text to
 * print and an exit status. The argc/argv form drops the program name and passes the rest to the
 * vector form, which reads from left to right and returns at the first mistake or at --help.
 * Arguments after that point are not looked at.
 */
#include "sim/options.h"

#include <cctype>

#include "sim/command_table.h"

namespace dvz {
namespace {

ParsedOptions failure(const std::string& message) {
  // Starts from a fresh result, so options read before the mistake are not passed on.
  ParsedOptions parsed;
  parsed.exitStatus = 2;
  parsed.text = "devizevivod: " + message + " (try --help)\n";
  return parsed;
}

std::optional<int> portNumber(const std::string& text) {
  // Five digits at most keep std::stoi within int; 99999 still converts and is then refused by the
  // range check. Leading zeros are fine: "00080" is 80.
  if (text.empty() || text.size() > 5) return std::nullopt;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  const int port = std::stoi(text);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

// The option list is written by hand and has to follow parseOptions, while the operator commands
// come from commandsHelp(), which the console's help uses as well.
std::string usageText() {
  return "Usage: devizevivod [--device FILE] [--script FILE] [--virtual-time] [--port N] [--log]\n"
         "\n"
         "Runs the diagnostics application on a simulated device. The application's console\n"
         "goes to stdout; the screen, whenever it changes, and the permission prompts go to\n"
         "stderr, and operator commands are read from the terminal (type help for the list).\n"
         "On a terminal the screen is drawn in place, with the messages and the line being\n"
         "typed below it; otherwise stderr is a log of each screen with its time.\n"
         "\n"
         "Options:\n"
         "  --device FILE   the device profile (JSON); a bare name such as \"ipad\" is looked\n"
         "                  for in the working folder, then in resources/devices. Default:\n"
         "                  the built-in iPhone14,5.\n"
         "  --script FILE   operator commands to run first, one per line, before those typed\n"
         "                  at the terminal; a bare name such as \"whole-run\" is looked for\n"
         "                  in the working folder, then in resources/scripts\n"
         "  --virtual-time  let time jump ahead whenever nothing is ready (a whole scripted run\n"
         "                  in moments) instead of following the clock\n"
         "  --port N        the port on 127.0.0.1 where the application waits for a station\n"
         "                  (default 2345)\n"
         "  --log           keep the log of screens on a terminal too\n"
         "  --help          this text\n"
         "\n"
         "Operator commands (texts in double quotes; # starts a comment):\n" +
         commandsHelp() +
         "\n"
         "Exit status: the application's own; 1 when a script command fails; 2 for a bad\n"
         "command line, device profile or script.\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::optional<std::string> value;
    // Splits at the first '=', so --script=a=b gives the value "a=b". The value is copied out
    // before the name is cut short.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const bool takesValue = name == "--device" || name == "--script" || name == "--port";
    if (takesValue && !value) {
      if (i + 1 == arguments.size()) {
        return failure(name + " needs " + (name == "--port" ? "a port number" : "a file name"));
      }
      value = arguments[++i];
      // Stops --script --log from taking the next option as its file name. Only a separate
      // argument is checked: --script=--log names a file called "--log".
      if (value->rfind("--", 0) == 0) {
        return failure(name + " needs " + (name == "--port" ? "a port number" : "a file name") +
                       ", not the option '" + *value + "'");
      }
    }
    // An empty value counts as well: --log= is refused.
    if (!takesValue && value) return failure(name + " takes no value");
    if (name == "--help") {
      parsed.exitStatus = 0;
      parsed.text = usageText();
      return parsed;
    }
    if (name == "--device" || name == "--script") {
      // Reached with --device= or with an empty argument after the name. An option given twice
      // keeps its last value.
      if (value->empty()) return failure(name + " needs a file name");
      (name == "--device" ? parsed.options.deviceFile : parsed.options.scriptFile) = *value;
    } else if (name == "--port") {
      const auto port = portNumber(*value);
      if (!port) return failure("--port needs a port number from 1 to 65535, not '" + *value + "'");
      parsed.options.port = *port;
    } else if (name == "--virtual-time") {
      parsed.options.virtualTime = true;
    } else if (name == "--log") {
      parsed.options.log = true;
    } else if (name.rfind("-", 0) == 0) {
      // Has to come after the known names, since they start with a dash too. A lone "-" also ends
      // up here.
      return failure("unknown option '" + name + "'");
    } else {
      return failure("unexpected argument '" + name + "'");
    }
  }
  // Reached only when every argument was accepted, so exitStatus and text are as ParsedOptions
  // initializes them.
  return parsed;
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 because argv[0] is the program's name; with no further arguments the list is empty
  // and the defaults stand.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return parseOptions(arguments);
}

}  // namespace dvz
