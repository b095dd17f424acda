#include "sim/operator_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/device/simulated_device.h"
#include "platform/foundation/string_encoding.h"
#include "platform/privacy/permission_hardware.h"
#include "platform/ui/screen_changes.h"
#include "sim/command_table.h"
#include "sim/screen_text.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// A progress bar's line: "[#####---------------] 0.23".
bool isProgressLine(const std::string& line) {
  // For "[##--] 0.5" close is 5, the cells are "##--" and the value is "0.5", so it counts as
  // progress; "[##--] " has nothing after the bracket and does not.
  const auto close = line.find("] ");
  if (line.empty() || line[0] != '[' || close == std::string::npos || close + 2 == line.size()) {
    return false;
  }
  const auto cells = line.substr(1, close - 1), value = line.substr(close + 2);
  return cells.find_first_not_of("#-") == std::string::npos &&
         value.find_first_not_of("0123456789.") == std::string::npos;
}

// The screen with its progress values left out: a change of it shows at once.
std::string outline(const std::string& screen) {
  std::istringstream in(screen);
  std::string out;
  for (std::string line; std::getline(in, line);)
    out += (isProgressLine(line) ? "[progress]" : line) + "\n";
  return out;
}

// The terminal's settings before we read it key by key: put back when reading stops, at exit, and
// on a signal that ends the process.
termios gSavedTerminal;
// Below 0 while there is nothing to put back.
int gKeyByKeyFd = -1;

// Runs from stopReading(), at exit and in a signal handler; forgetting the descriptor makes a
// second call do nothing.
void restoreTerminal() {
  if (gKeyByKeyFd < 0) return;
  ::tcsetattr(gKeyByKeyFd, TCSANOW, &gSavedTerminal);
  gKeyByKeyFd = -1;
}

extern "C" void restoreTerminalAndDie(int signal) {
  restoreTerminal();
  // The whole terminal back, and the cursor on a line of its own below the last drawing.
  static const char kWholeTerminal[] = "\x1b[r\x1b[9999;1H\r\n";
  if (::write(STDERR_FILENO, kWholeTerminal, sizeof kWholeTerminal - 1) < 0) {
    // Nothing more can be done on the way out.
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool readKeyByKey(int fd) {
  termios settings;
  if (!::isatty(fd) || ::tcgetattr(fd, &settings) != 0) return false;
  gSavedTerminal = settings;
  settings.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) return false;
  gKeyByKeyFd = fd;
  static const bool once = [] {
    std::atexit(restoreTerminal);
    // Ctrl-C, SIGTERM and SIGHUP end the run through its normal way out (StopSignals), which
    // gives the terminal back on the way; these end the process at once.
    for (int signal : {SIGQUIT, SIGABRT, SIGSEGV}) {
      std::signal(signal, restoreTerminalAndDie);
    }
    return true;
  }();
  (void)once;
  return true;
}

}  // namespace

// Screen times count from here, on the queue's clock. The callback holds this console's address,
// so the destructor has to take it away again.
OperatorConsole::OperatorConsole(std::ostream& out, OperatorRunner& runner,
                                 std::unique_ptr<TerminalScreen> inPlace)
    : out_(out), runner_(runner), inPlace_(std::move(inPlace)), origin_(MainQueue::main().now()) {
  simulatedHardware<PermissionHardware>().onAnswer = [this](const PermissionPrompt& prompt,
                                                            bool allow) {
    say("permission prompt " + prompt.title + ": " + (allow ? "Allow" : "Don't Allow"));
  };
}

// The queue may be gone before the console; its tasks are cancelled only while it is installed.
OperatorConsole::~OperatorConsole() {
  stopReading();
  if (showTask_ != 0 && MainQueue::installed()) MainQueue::main().cancel(showTask_);
  simulatedHardware<PermissionHardware>().onAnswer = nullptr;
}

void OperatorConsole::say(const std::string& line) {
  // A terminal drawn in place shows the screen above its messages: a message leaves out its copy.
  if (inPlace_) return inPlace_->addMessage(withoutScreenShown(line));
  out_ << line << std::endl;
}

void OperatorConsole::showScreenIfChanged() {
  const std::uint64_t changes = screenChangeCount();
  if (lookedAt_ == changes) return;
  lookedAt_ = changes;
  const std::string& screen = operatorScreen();
  if (screen == shown_) return;
  MainQueue& queue = MainQueue::main();
  const TimePoint now = queue.now();
  if (lastShown_ && now - *lastShown_ < kScreenInterval && outline(screen) == outline(shown_)) {
    if (showTask_ == 0) {
      showTask_ = queue.after(*lastShown_ + kScreenInterval - now, [this] {
        showTask_ = 0;
        lookedAt_.reset();  // what was held back is to be shown now
        showScreenIfChanged();
      });
    }
    return;
  }
  lastShown_ = now;
  shown_ = screen;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - origin_);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "---- screen at %lld.%03lld s ----",
                static_cast<long long>(ms.count() / 1000),
                static_cast<long long>(ms.count() % 1000));
  if (inPlace_) return inPlace_->showScreen(stamp, shown_);
  out_ << stamp << "\n" << shown_ << std::flush;
}

void OperatorConsole::startReading(int fd, std::string sourceName) {
  // Ends the old watch and restores its terminal before fd_ and keyByKey_ are overwritten.
  stopReading();
  fd_ = fd;
  source_ = std::move(sourceName);
  // editLine() draws through inPlace_ without a test, so keys are read singly only when there is
  // one.
  keyByKey_ = inPlace_ && readKeyByKey(fd);
  watch_ = MainQueue::main().watchFd(fd, POLLIN, [this](short) { readAvailable(); });
}

void OperatorConsole::stopReading() {
  if (watch_ != 0 && MainQueue::installed()) MainQueue::main().unwatch(watch_);
  watch_ = 0;
  if (keyByKey_) restoreTerminal();
  keyByKey_ = false;
}

void OperatorConsole::readAvailable() {
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // End of input (or a broken terminal): a last line without its line feed still counts.
    stopReading();
    if (!partial_.empty()) endLine();
    dropping_ = false;
    return;
  }
  if (keyByKey_) return editLine(buffer, static_cast<std::size_t>(n));
  // Only what is new is searched for the line's end.
  std::string_view rest(buffer, static_cast<std::size_t>(n));
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
    addToLine(rest.substr(0, end));
    rest.remove_prefix(end + 1);
    endLine();
  }
  addToLine(rest);
}

void OperatorConsole::addToLine(std::string_view part) {
  if (dropping_ || part.empty()) return;
  if (partial_.size() + part.size() <= kLongestLine) {
    partial_.append(part);
    return;
  }
  partial_.append(part.substr(0, std::min<std::size_t>(part.size(), 40)));
  say(source_ + ":" + std::to_string(++lineNumber_) + ": a line longer than " +
      std::to_string(kLongestLine) + " bytes is refused (it starts \"" + shortQuote(partial_) +
      "\"); the rest of it is dropped");
  partial_.clear();
  dropping_ = true;
}

void OperatorConsole::endLine() {
  if (std::exchange(dropping_, false)) return;
  handleLine(std::exchange(partial_, {}));
}

// The keys of a terminal that no longer edits lines itself: letters join the line, backspace
// takes one back, Ctrl-U clears the line, Enter hands it over, Ctrl-D on an empty line ends the
// input; cursor keys and other escape sequences are ignored.
void OperatorConsole::editLine(const char* keys, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char key = static_cast<unsigned char>(keys[i]);
    if (escape_ > 0) {
      // ESC [ then parameters up to the final letter.
      escape_ = (escape_ == 2 && key == '[') || (key >= '0' && key <= '9') || key == ';' ? 1 : 0;
      continue;
    }
    if (key == 0x1b) {
      escape_ = 2;
    } else if (key == '\n' || key == '\r') {
      inPlace_->showTyping({});
      endLine();
    } else if (key == 0x7f || key == 0x08) {
      while (!partial_.empty() && isUtf8Continuation(partial_.back())) partial_.pop_back();
      if (!partial_.empty()) partial_.pop_back();
    } else if (key == 0x15) {
      partial_.clear();
    } else if (key == 0x04) {
      if (partial_.empty() && !dropping_) {
        stopReading();
        return;
      }
    } else if (key >= 0x20) {
      addToLine(std::string_view(keys + i, 1));
    }
  }
  inPlace_->showTyping(partial_);
}

void OperatorConsole::handleLine(const std::string& line) {
  const int number = ++lineNumber_;
  std::istringstream words(line);
  std::string word, topic, extra;
  if (words >> word && word == "help") {
    words >> topic >> extra;
    return showHelp(topic, extra);
  }
  try {
    if (auto command = parseCommandLine(line, SourceLine{source_, number})) {
      runner_.append(std::move(*command));
    }
  } catch (const SimError& e) {
    say(e.what());
  }
}

// `help` lists every command, `help NAME` shows one. On a terminal drawn in place the text goes
// to the rows above the screen: each command's usage, and under it its summary, wrapped at the
// terminal's width so that nothing is cut.
void OperatorConsole::showHelp(const std::string& topic, const std::string& extra) {
  const CommandDefinition* command = topic.empty() ? nullptr : findCommand(topic);
  if (!topic.empty() && (!command || !extra.empty())) {
    return say("help: no command '" + shortQuote(topic + (extra.empty() ? "" : " " + extra)) +
               "' (help alone lists them)");
  }
  const std::string heading =
      "Operator commands (texts in double quotes; # starts a comment; help NAME shows one):";
  if (!inPlace_) {
    out_ << (command ? "  " + command->usage + "\n      " + command->summary + "\n"
                     : heading + "\n" + commandsHelp())
         << std::flush;
    return;
  }
  const auto columns = static_cast<std::size_t>(inPlace_->columns());
  std::string text;
  if (!command) {
    for (const auto& line : wrapLines(heading, columns, 0, 2)) text += line + "\n";
  }
  for (const CommandDefinition& entry : commandTable()) {
    if (command && command != &entry) continue;
    for (const auto& line : wrapLines(entry.usage, columns, 2, 4)) text += line + "\n";
    for (const auto& line : wrapLines(entry.summary, columns, 6, 6)) text += line + "\n";
  }
  inPlace_->scrollOut(text);
}

}  // namespace dvz
