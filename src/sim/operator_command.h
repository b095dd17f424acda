#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/operator_step.h"

namespace dvz {

// Where a command was written: "script.txt", line 3; the terminal's lines are counted too.
struct SourceLine {
  std::string file;
  int line = 0;
  std::string where() const { return file + ":" + std::to_string(line); }
};

struct OperatorCommand {
  std::string name;
  std::string text;  // the command as written, without a comment
  SourceLine source;
  OperatorStepPtr step;
};

class CommandArgs;

// One command of the operator language: its name, how it is written, and how its arguments become
// a step. The parser throws SimError (through CommandArgs::fail) for arguments that do not fit.
struct CommandDefinition {
  std::string name;
  std::string usage;    // wait "TEXT" [MS]
  std::string summary;  // one line for --help
  std::function<OperatorStepPtr(const CommandArgs& args)> parse;
};

struct CommandToken {
  std::string text;
  bool quoted = false;
};

// The arguments after a command's name, and the checks every command uses.
class CommandArgs {
 public:
  CommandArgs(const CommandDefinition& definition, std::vector<CommandToken> tokens)
      : definition_(definition), tokens_(std::move(tokens)) {}

  std::size_t size() const { return tokens_.size(); }
  // `what` names the arguments for the message when too few are given ("the text to wait for").
  void expectCount(std::size_t min, std::size_t max, const std::string& what) const;
  // A text in double quotes, or a single word; never empty.
  std::string text(std::size_t i) const;
  // Whether the argument was written in double quotes.
  bool quoted(std::size_t i) const { return tokens_.at(i).quoted; }
  // A whole number of milliseconds, 0 to 24 hours.
  Duration milliseconds(std::size_t i) const;
  // A place in a row of several, counted from 1 (up to 999).
  std::size_t ordinal(std::size_t i) const;
  // A decimal number from `min` to `max` ("0.75", "2", "1e-1").
  double number(std::size_t i, double min, double max) const;
  // One of `words`; returns its index.
  std::size_t oneOf(std::size_t i, const std::vector<std::string_view>& words) const;

  [[noreturn]] void fail(const std::string& what) const;

 private:
  const CommandDefinition& definition_;
  std::vector<CommandToken> tokens_;
};

// The words of a line: bare words and "quoted texts" (with \" and \\ inside); a # outside a text
// starts a comment. SimError without a location for an unterminated text.
std::vector<CommandToken> tokenizeCommandLine(const std::string& line);

// One line; nothing for a blank line or a comment. SimError "file:line: what is wrong".
std::optional<OperatorCommand> parseCommandLine(const std::string& line, const SourceLine& source);
// Every line of a script; the first bad line throws.
std::vector<OperatorCommand> parseScript(const std::string& text, const std::string& name);
std::vector<OperatorCommand> loadScript(const std::string& path);

}  // namespace dvz
