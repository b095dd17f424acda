/*
 * Turns the text of operator commands into steps that can be run. loadScript reads a file and
 * hands it to parseScript, which goes line by line through parseCommandLine; that splits a line
 * into tokens, finds the command by its first word and gives the other tokens to the command's own
 * parser as a CommandArgs. The checks throw SimError without a location, and parseCommandLine adds
 * the file and line in one place. Nothing runs here: the caller gets finished OperatorCommand
 * values.
 */
#include "sim/operator_command.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "sim/command_table.h"
#include "sim/resource_files.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// Carriage return counts as blank, so a script with CRLF line ends parses like one with LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

constexpr long long kLongestMs = 24LL * 60 * 60 * 1000;
constexpr std::size_t kLastOrdinal = 999;

// A bare word of at most `maxDigits` digits, as a number; -1 for anything else.
long long wholeNumber(const CommandToken& token, std::size_t maxDigits) {
  // The digit limit is checked before std::stoll runs, so the conversion can't overflow for the
  // limits used here (9 and 3). Signs are not digits, so "-5" and "+5" both give -1.
  bool digits = !token.quoted && !token.text.empty() && token.text.size() <= maxDigits;
  for (char c : token.text) digits = digits && std::isdigit(static_cast<unsigned char>(c));
  return digits ? std::stoll(token.text) : -1;
}

// The command as the operator would write it, for messages.
std::string writtenAs(const std::vector<CommandToken>& tokens) {
  std::string out;
  for (const auto& t : tokens) {
    if (!out.empty()) out += ' ';
    if (!t.quoted) {
      out += t.text;
      continue;
    }
    // Escapes just the two characters the tokenizer unescapes, so tokenizing the result gives the
    // same tokens again.
    out += '"';
    for (char c : t.text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

}  // namespace

std::vector<CommandToken> tokenizeCommandLine(const std::string& line) {
  std::vector<CommandToken> tokens;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    // Looked at only where a token would start: in a#b the # belongs to the word.
    if (line[i] == '#') break;
    CommandToken token;
    if (line[i] == '"') {
      token.quoted = true;
      bool closed = false;
      for (++i; i < n; ++i) {
        // A backslash before any other character stays as it is: \n in a text remains two
        // characters.
        if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          token.text += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          token.text += line[i];
        }
      }
      if (!closed) throw SimError("unterminated text: the closing double quote is missing");
      // "Start"# is accepted, as a text and a comment, while "Start"now is refused instead of
      // becoming two tokens.
      if (i < n && !isBlank(line[i]) && line[i] != '#') {
        throw SimError("unexpected '" + std::string(1, line[i]) +
                       "' right after the closing double quote");
      }
    } else {
      while (i < n && !isBlank(line[i])) token.text += line[i++];
      // Catches a missing blank, as in wait"Start", which would otherwise be looked up as a
      // command name.
      if (token.text.find('"') != std::string::npos) {
        throw SimError("a double quote inside the word '" + shortQuote(token.text) +
                       "'; a text goes in double quotes of its own");
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

void CommandArgs::fail(const std::string& what) const {
  throw SimError(definition_.name + ": " + what + " (usage: " + definition_.usage + ")");
}

void CommandArgs::expectCount(std::size_t min, std::size_t max, const std::string& what) const {
  if (tokens_.size() < min) fail("missing " + what);
  if (tokens_.size() > max) {
    // The advice about quotes is given only when some argument is a bare word; if all are quoted,
    // it would not help.
    bool bare = false;
    for (const auto& t : tokens_) bare = bare || !t.quoted;
    fail(bare ? "too many arguments; a text with spaces goes in double quotes"
              : "too many arguments");
  }
}

std::string CommandArgs::text(std::size_t i) const {
  const std::string& text = tokens_.at(i).text;
  if (text.empty()) fail("the text is empty");
  return text;
}

Duration CommandArgs::milliseconds(std::size_t i) const {
  const CommandToken& token = tokens_.at(i);
  // Nine digits are enough for the limit of 86400000, and longer input comes back as -1.
  const long long ms = wholeNumber(token, 9);
  if (ms < 0 || ms > kLongestMs) {
    fail("'" + shortQuote(token.text) + "' is not a whole number of milliseconds up to " +
         std::to_string(kLongestMs));
  }
  return dvz::milliseconds(ms);
}

std::size_t CommandArgs::ordinal(std::size_t i) const {
  const CommandToken& token = tokens_.at(i);
  const long long n = wholeNumber(token, 3);
  // Two bare words in a row suggest a text typed without quotes: for the arguments Start now, the
  // word now lands here, and advice about quotes helps more than "not a place".
  if (n < 0 && !token.quoted && i > 0 && !tokens_[i - 1].quoted) {
    fail("too many arguments; a text with spaces goes in double quotes");
  }
  // No upper check is needed, since three digits can't exceed 999.
  if (n < 1) {
    fail("'" + shortQuote(token.text) + "' is not a place from 1 to " +
         std::to_string(kLastOrdinal));
  }
  return static_cast<std::size_t>(n);
}

double CommandArgs::number(std::size_t i, double min, double max) const {
  const CommandToken& token = tokens_.at(i);
  const char* begin = token.text.c_str();
  char* end = nullptr;
  // For a quoted or empty token strtod is not called, so `end` stays null and the token is refused
  // below.
  const double value = token.quoted || token.text.empty() ? 0 : std::strtod(begin, &end);
  const bool whole = end != nullptr && *end == '\0';
  // strtod also accepts "inf" and "nan"; a NaN would pass both range comparisons, so isfinite has
  // to reject it. "2x" fails because `end` stops at the x.
  if (!whole || !std::isfinite(value) || value < min || value > max) {
    std::ostringstream range;
    range << min << " to " << max;
    fail("'" + shortQuote(token.text) + "' is not a number from " + range.str());
  }
  return value;
}

std::size_t CommandArgs::oneOf(std::size_t i, const std::vector<std::string_view>& words) const {
  const CommandToken& token = tokens_.at(i);
  std::string choices;
  // The list for the message grows as words fail to match, so it is complete when fail() needs it:
  // three words read "a, b or c".
  for (std::size_t w = 0; w < words.size(); ++w) {
    if (token.text == words[w]) return w;
    choices += (w == 0 ? "" : w + 1 == words.size() ? " or " : ", ") + std::string(words[w]);
  }
  fail("'" + shortQuote(token.text) + "' is not " + choices);
}

std::optional<OperatorCommand> parseCommandLine(const std::string& line, const SourceLine& source) {
  try {
    std::vector<CommandToken> tokens = tokenizeCommandLine(line);
    if (tokens.empty()) return std::nullopt;
    const CommandToken name = tokens.front();
    if (name.quoted) throw SimError("a line starts with a command, not with a quoted text");
    const CommandDefinition* entry = findCommand(name.text);
    if (!entry) {
      std::string known;
      for (const auto& c : commandTable()) known += (known.empty() ? "" : ", ") + c.name;
      throw SimError("unknown command '" + shortQuote(name.text) + "' (commands: " + known + ")");
    }
    OperatorCommand command;
    command.name = entry->name;
    // Built before the name is erased from the tokens, so the text includes it.
    command.text = writtenAs(tokens);
    command.source = source;
    tokens.erase(tokens.begin());
    // The CommandArgs is a temporary that lives only for this call; a step must copy what it needs
    // from it.
    command.step = entry->parse(CommandArgs(*entry, std::move(tokens)));
    return command;
  } catch (const SimError& e) {
    throw SimError(source.where() + ": " + e.what());
  }
}

std::vector<OperatorCommand> parseScript(const std::string& text, const std::string& name) {
  std::vector<OperatorCommand> commands;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // The number goes up for blank and comment lines too, so messages match the line in an editor.
    // A throw discards the commands gathered so far.
    if (auto command = parseCommandLine(line, SourceLine{name, ++number})) {
      commands.push_back(std::move(*command));
    }
  }
  return commands;
}

std::vector<OperatorCommand> loadScript(const std::string& path) {
  // The path also serves as the file name in error messages.
  return parseScript(readTextFile(path, "script"), path);
}

}  // namespace dvz
