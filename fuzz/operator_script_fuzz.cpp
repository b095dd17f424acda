// Any text as an operator script: it is either a list of commands or one clear error naming the
// file and line, never a crash. An error quotes a short piece of a long line, never all of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/operator_command.h"
#include "sim/sim_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto commands = dvz::parseScript(text, "fuzz.txt");
    for (const auto& command : commands) {
      if (command.source.file != "fuzz.txt" || command.source.line < 1) std::abort();
    }
  } catch (const dvz::SimError& e) {
    const std::string message = e.what();
    if (message.rfind("fuzz.txt:", 0) != 0) std::abort();
    // The longest: a command's usage, or the list of every command, beside short quotes.
    if (message.size() > 1000) std::abort();
  }
  return 0;
}
