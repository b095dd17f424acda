#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/dispatch/main_queue.h"
#include "sim/operator_runner.h"
#include "sim/terminal_screen.h"

namespace dvz {

// The operator's terminal: it shows the screen (and any permission prompt) whenever its rendering
// changes, except that a running progress bar alone shows at most once per kScreenInterval of the
// queue's time (with its latest value) so that it does not flood the terminal. It notes each
// answered prompt, and turns the lines typed on a descriptor into commands for the runner. Bad
// lines are reported and skipped; nothing typed ends the application but `quit`; `help` lists the
// commands.
//
// By default it writes a log: each screen after a timestamped heading, each message on a line.
// Given a TerminalScreen it draws in place instead, and reads a terminal key by key so that the
// line being typed shows below the screen.
class OperatorConsole {
 public:
  static constexpr Duration kScreenInterval = milliseconds(250);
  // The longest line taken from the terminal; a longer one is refused with one message, and the
  // rest of it is dropped as it arrives.
  static constexpr std::size_t kLongestLine = 64 * 1024;

  OperatorConsole(std::ostream& out, OperatorRunner& runner,
                  std::unique_ptr<TerminalScreen> inPlace = nullptr);
  ~OperatorConsole();
  OperatorConsole(const OperatorConsole&) = delete;
  OperatorConsole& operator=(const OperatorConsole&) = delete;

  // Writes the operator's screen when it differs from the one written last; it is rendered only
  // when the screen's change count moved since the last look.
  void showScreenIfChanged();
  // One line of the simulator's own.
  void say(const std::string& line);

  // Reads commands from `fd`, line by line, as the main queue finds input; end of input stops it.
  void startReading(int fd, std::string sourceName = "terminal");
  void stopReading();
  bool reading() const { return watch_ != 0; }

 private:
  void readAvailable();
  void editLine(const char* keys, std::size_t count);
  void addToLine(std::string_view part);
  void endLine();
  void handleLine(const std::string& line);
  void showHelp(const std::string& topic, const std::string& extra);

  std::ostream& out_;
  OperatorRunner& runner_;
  std::unique_ptr<TerminalScreen> inPlace_;
  bool keyByKey_ = false;  // the terminal's own line editing is off while we read it
  int escape_ = 0;         // bytes of an escape sequence still to skip
  std::string shown_;
  std::optional<std::uint64_t> lookedAt_;  // the screen's change count when last looked at
  TimePoint origin_;
  std::optional<TimePoint> lastShown_;
  TaskId showTask_ = 0;
  int fd_ = -1;
  TaskId watch_ = 0;
  std::string source_;
  int lineNumber_ = 0;
  std::string partial_;
  bool dropping_ = false;  // the line being read was refused: the rest of it goes
};

}  // namespace dvz
