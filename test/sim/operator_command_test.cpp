#include "sim/operator_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sim/command_table.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// Catches SimError alone; any other exception leaves the helper and fails the test. When nothing
// is thrown the placeholder is returned, so a missing error shows up as an ordinary text mismatch.
std::string errorOf(const std::function<void()>& parse) {
  try {
    parse();
  } catch (const SimError& e) {
    return e.what();
  }
  return "(no error)";
}

// "(commands: wait, tap, ...)": every command of the table, in its order.
std::string knownCommands() {
  std::string names;
  // Built from the table, so a new command changes the expected messages along with the real ones.
  // The comma goes before each name but the first.
  for (const auto& entry : commandTable()) names += (names.empty() ? "" : ", ") + entry.name;
  return "(commands: " + names + ")";
}

std::string lineError(const std::string& line) {
  // The place is fixed, which is why the expected messages for single lines start with "s.txt:7:".
  return errorOf([&] { parseCommandLine(line, SourceLine{"s.txt", 7}); });
}

TEST(OperatorCommandTest, EachCommandParsesAndKeepsWhereItWasWritten) {
  struct Case {
    const char* line;
    const char* name;
    const char* text;
  };
  // The text column shows the normalising: outer blanks, a carriage return and a trailing comment
  // go, a tab between arguments becomes one space, and quotes and escapes stay as written. A "#"
  // inside quotes is text and starts no comment.
  const Case cases[] = {
      {"wait \"Start Devizevivod\"", "wait", "wait \"Start Devizevivod\""},
      {"  wait \"A \\\"quoted\\\" \\\\ word\"\t10000   # the list may be slow", "wait",
       "wait \"A \\\"quoted\\\" \\\\ word\" 10000"},
      {"wait \"# is text here\"", "wait", "wait \"# is text here\""},
      {"tap \"Start Devizevivod\"", "tap", "tap \"Start Devizevivod\""},
      {"tap OK", "tap", "tap OK"},
      {"tap \"Yes\" 2", "tap", "tap \"Yes\" 2"},
      {"tap NFC_icon 999", "tap", "tap NFC_icon 999"},
      {"interrupt", "interrupt", "interrupt"},
      {"interrupt 1500", "interrupt", "interrupt 1500"},
      {"sleep 500", "sleep", "sleep 500"},
      {"sleep 0", "sleep", "sleep 0"},
      {"background", "background", "background"},
      {"foreground\r", "foreground", "foreground"},
      {"answer allow", "answer", "answer allow"},
      {"answer deny", "answer", "answer deny"},
      {"quit # done", "quit", "quit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto command = parseCommandLine(c.line, SourceLine{"s.txt", 4});
    // Must stop the test here, because the lines below dereference the optional.
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->name, c.name);
    EXPECT_EQ(command->text, c.text);
    EXPECT_EQ(command->source.where(), "s.txt:4");
    EXPECT_NE(command->step, nullptr);
  }
  // Lines with nothing to run give an empty optional and no error, so callers must check before
  // using the result.
  for (const char* nothing : {"", "   \t", "# a comment", "   # indented comment"}) {
    SCOPED_TRACE(nothing);
    EXPECT_FALSE(parseCommandLine(nothing, SourceLine{"s.txt", 1}).has_value());
  }
}

TEST(OperatorCommandTest, ABadLineGetsOneMessageWithFileLineAndWhatIsWrong) {
  struct Case {
    const char* line;
    // A std::string and not a const char*, because some rows append the result of knownCommands().
    std::string message;
  };
  // Messages about quoting carry no command name or usage, even on lines that start with "tap",
  // whereas argument errors carry both. Names are case sensitive, and a number in quotes is
  // refused even when its value is in range, as with "2" for tap. The values 0, 1000 and 86400001
  // sit just outside the accepted ranges.
  const Case cases[] = {
      {"tapp \"Start\"", "s.txt:7: unknown command 'tapp' " + knownCommands()},
      {"Tap \"Start\"", "s.txt:7: unknown command 'Tap' " + knownCommands()},
      {"\"tap\" Start", "s.txt:7: a line starts with a command, not with a quoted text"},
      {"wait", "s.txt:7: wait: missing the text to wait for (usage: wait \"TEXT\" [MS])"},
      {"wait \"A\" soon",
       "s.txt:7: wait: 'soon' is not a whole number of milliseconds up to 86400000 (usage: wait "
       "\"TEXT\" [MS])"},
      {"wait \"A\" \"100\"",
       "s.txt:7: wait: '100' is not a whole number of milliseconds up to 86400000 (usage: wait "
       "\"TEXT\" [MS])"},
      {"wait \"A\" 100 200",
       "s.txt:7: wait: too many arguments; a text with spaces goes in double "
       "quotes (usage: wait \"TEXT\" [MS])"},
      {"tap Start Devizevivod",
       "s.txt:7: tap: too many arguments; a text with spaces goes in "
       "double quotes (usage: tap \"TITLE\" [N])"},
      {"tap \"A\" 2 3",
       "s.txt:7: tap: too many arguments; a text with spaces goes in double quotes (usage: tap "
       "\"TITLE\" [N])"},
      {"tap \"A\" \"B\"",
       "s.txt:7: tap: 'B' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"tap \"A\" \"2\"",
       "s.txt:7: tap: '2' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"tap OK 0", "s.txt:7: tap: '0' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"tap \"A\" 0", "s.txt:7: tap: '0' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"tap \"A\" 1000",
       "s.txt:7: tap: '1000' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"tap \"A\" -1",
       "s.txt:7: tap: '-1' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"tap \"Start", "s.txt:7: unterminated text: the closing double quote is missing"},
      {"tap \"\"", "s.txt:7: tap: the text is empty (usage: tap \"TITLE\" [N])"},
      {"tap \"A\"B", "s.txt:7: unexpected 'B' right after the closing double quote"},
      {"tap A\"B\"",
       "s.txt:7: a double quote inside the word 'A\"B\"'; a text goes in double "
       "quotes of its own"},
      {"sleep", "s.txt:7: sleep: missing the time in milliseconds (usage: sleep MS)"},
      {"sleep -5",
       "s.txt:7: sleep: '-5' is not a whole number of milliseconds up to 86400000 "
       "(usage: sleep MS)"},
      {"sleep 500ms",
       "s.txt:7: sleep: '500ms' is not a whole number of milliseconds up to "
       "86400000 (usage: sleep MS)"},
      {"sleep 86400001",
       "s.txt:7: sleep: '86400001' is not a whole number of milliseconds up to "
       "86400000 (usage: sleep MS)"},
      {"answer", "s.txt:7: answer: missing allow or deny (usage: answer allow|deny)"},
      {"answer maybe", "s.txt:7: answer: 'maybe' is not allow or deny (usage: answer allow|deny)"},
      {"background now",
       "s.txt:7: background: too many arguments; a text with spaces goes in "
       "double quotes (usage: background)"},
      {"interrupt soon",
       "s.txt:7: interrupt: 'soon' is not a whole number of milliseconds up to 86400000 "
       "(usage: interrupt [MS])"},
      {"interrupt 10 20",
       "s.txt:7: interrupt: too many arguments; a text with spaces goes in double quotes "
       "(usage: interrupt [MS])"},
      {"quit 0",
       "s.txt:7: quit: too many arguments; a text with spaces goes in double quotes "
       "(usage: quit)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(lineError(c.line), c.message);
  }
}

// A long line is quoted by its start only, whichever of its words is wrong.
TEST(OperatorCommandTest, AnErrorQuotesAShortPieceOfALongLine) {
  const std::string word(100'000, 'x');
  const std::string start = std::string(40, 'x') + "...";
  struct Case {
    std::string line;
    std::string message;
  };
  const Case cases[] = {
      {word, "s.txt:7: unknown command '" + start + "' " + knownCommands()},
      {"tap A\"" + word + "\"",
       "s.txt:7: a double quote inside the word 'A\"" + std::string(38, 'x') +
           "...'; a text goes in double quotes of its own"},
      {"sleep " + word,
       "s.txt:7: sleep: '" + start +
           "' is not a whole number of milliseconds up to 86400000 (usage: sleep MS)"},
      {"tap \"A\" " + word, "s.txt:7: tap: '" + start +
                                 "' is not a place from 1 to 999 (usage: tap \"TITLE\" [N])"},
      {"answer " + word,
       "s.txt:7: answer: '" + start + "' is not allow or deny (usage: answer allow|deny)"},
      {"brightness " + word, "s.txt:7: brightness: '" + start +
                                 "' is not a number from 0 to 1 (usage: brightness LEVEL)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(lineError(c.line), c.message);
  }
}

TEST(OperatorCommandTest, AScriptStopsAtItsFirstBadLineCountingEveryLine) {
  const auto commands = parseScript("# start\n\nwait \"A\"\ntap \"A\"\r\nquit\n", "ok.txt");
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].source.where(), "ok.txt:3");
  EXPECT_EQ(commands[2].source.where(), "ok.txt:5");

  EXPECT_EQ(errorOf([] { parseScript("wait \"A\"\n\n# c\ntapp\nsleep x\n", "bad.txt"); }),
            "bad.txt:4: unknown command 'tapp' " + knownCommands());
  EXPECT_EQ(errorOf([] { parseScript("quit\nsleep", "last.txt"); }),
            "last.txt:2: sleep: missing the time in milliseconds (usage: sleep MS)");
  // The part in brackets is the system's own wording for a file that does not exist.
  EXPECT_EQ(errorOf([] { loadScript("/no/such/run.txt"); }),
            "/no/such/run.txt: cannot open the script (No such file or directory)");
}

TEST(OperatorCommandTest, TheExampleScriptsParse) {
  std::size_t scripts = 0;
  // Every entry directly in the folder is loaded as a script, so anything else put there fails
  // this test. A missing folder makes the iterator throw.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts")) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_FALSE(loadScript(entry.path().string()).empty());
    ++scripts;
  }
  // Without this check an empty folder would pass, as the loop would have tested nothing.
  EXPECT_GT(scripts, 0u);
}

TEST(OperatorCommandTest, HelpListsEveryCommandOfTheTable) {
  const std::string help = commandsHelp();
  for (const auto& entry : commandTable()) {
    SCOPED_TRACE(entry.name);
    // The spaces around the usage make it match as an indented entry of its own and not as part of
    // a longer word.
    EXPECT_NE(help.find("  " + entry.usage + " "), std::string::npos);
    // Compares addresses, so findCommand must return the table's own entry and not a copy. It also
    // requires unique names: with a duplicate, one of the two entries would not be the one found.
    EXPECT_EQ(findCommand(entry.name), &entry);
  }
  EXPECT_EQ(findCommand("tapp"), nullptr);
  // Finding the text from position 0 at position 0 means "starts with", so further commands may
  // follow quit without breaking the test.
  EXPECT_EQ(knownCommands().rfind(
                "(commands: wait, tap, sleep, background, foreground, interrupt, answer, quit", 0),
            0u)
      << "the built-in commands come first, in this order";
}

}  // namespace
}  // namespace dvz
