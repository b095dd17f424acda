#!/usr/bin/env python3
"""The Python station of docs/station.md, as a station developer would run it: taken from the
page, started beside the executable on --virtual-time with the whole-run operator script, it hears
the whole built-in list to AllTestDone, and what it hears is what the page's table says.

Usage: station_example_test.py EXECUTABLE SOURCE_DIR"""
import os
import re
import runpy
import socket
import subprocess
import sys
import tempfile

TIMEOUT_SECONDS = 120


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def python_block(page):
    blocks = re.findall(r"^```python\n(.*?)^```$", page, re.MULTILINE | re.DOTALL)
    if len(blocks) != 1:
        fail(f"the page has {len(blocks)} Python blocks, not one")
    return blocks[0]


def table_words(page):
    """token -> (in the built-in list, words), from the page's token table."""
    rows = {}
    for line in page.splitlines():
        match = re.match(r"^\| `([AMG]_[^`]*)` \| (yes|no) \| ([^|]*) \|", line)
        if match:
            rows[match.group(1)] = (match.group(2) == "yes", re.findall(r"`([^`]*)`",
                                                                         match.group(3)))
    if not rows:
        fail("no token table in the page")
    return rows


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def load_station(path):
    """The names the station file defines (its list, its functions), without running its main."""
    return runpy.run_path(path, run_name="station")


def split_message(text):
    match = re.fullmatch(r"\*%Hello#([^#]*)#([^#]*)#%\*", text)
    if not match:
        fail(f"not a message: {text!r}")
    return match.group(1), match.group(2)


def main():
    executable, source = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(os.path.join(source, "docs", "station.md"), encoding="utf-8") as f:
        page = f.read()
    rows = table_words(page)

    with tempfile.TemporaryDirectory(prefix="devize-station-") as work:
        station_path = os.path.join(work, "station.py")
        with open(station_path, "w", encoding="utf-8") as f:
            f.write(python_block(page))
        station_names = load_station(station_path)

        # The station's list is the page's built-in list, token for token.
        tokens = [t for t in station_names["TEST_LIST_TEXT"].split("#") if t]
        number = next((t.split("@", 1)[1] for t in tokens if t.startswith("M_Live Call@")), None)
        if number is None:
            fail("the station's list has no Live Call token")
        built_in = [t.replace("@NUMBER", "@" + number) for t, (yes, _) in rows.items() if yes]
        if tokens != built_in or not station_names["TEST_LIST_TEXT"].endswith("#"):
            fail(f"the station's list is not the page's built-in list:\n{tokens}\n{built_in}")

        # The station is up first and tries again until the device listens, as a real one does.
        port = free_port()
        station = subprocess.Popen([sys.executable, station_path, str(port)],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        device = None
        # The operator console is long: a file, so that the device never waits on a full pipe.
        console = open(os.path.join(work, "console.txt"), "w+", encoding="utf-8")
        try:
            device = subprocess.Popen(
                [executable, "--virtual-time", "--port", str(port), "--script",
                 os.path.join(source, "resources", "scripts", "whole-run.txt")],
                cwd=work, stdout=subprocess.DEVNULL, stderr=console)
            heard, station_errors = station.communicate(timeout=TIMEOUT_SECONDS)
            device.wait(timeout=TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            fail("the run did not end in time")
        finally:
            for process in (station, device):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()
            console.seek(0)
            device_errors = console.read()[-4000:]
            console.close()
        if station.returncode != 0:
            fail(f"the station ended with {station.returncode}: {station_errors}\n{device_errors}")
        if device.returncode != 0:
            fail(f"the device ended with {device.returncode}: {device_errors}")

    messages = [split_message(line) for line in heard.splitlines()]
    if messages[0] != ("GetAllTests", "OK") or messages[-1] != ("AllTestDone", "pass"):
        fail(f"the run did not start with GetAllTests and end with AllTestDone: {messages}")

    words = {}
    for token, (_, listed) in rows.items():
        words.setdefault(token[2:].split("@")[0], set()).update(listed)
    for name, word in messages[1:-1]:
        if word not in words.get(name, set()):
            fail(f"{name} sent {word!r}, which the table does not list for it")

    # In the list's order, each automatic test is heard once and each manual test starts and
    # ends; then each grading item is heard once.
    tests, grading = [], []
    for token in tokens:
        name = token[2:].split("@")[0]
        if token.startswith("A_"):
            tests.append(name)
        elif token.startswith("M_"):
            tests += [(name, "Running"), name]
        else:
            grading.append(name)
    got = [(name, word) if word == "Running" else name for name, word in messages[1:-1]]
    if got[:len(tests)] != tests:
        fail(f"the tests were not heard in the list's order:\n{got}\n{tests}")
    if sorted(got[len(tests):]) != sorted(grading):
        fail(f"the grading items were not each heard once: {got[len(tests):]}")
    print(f"the station heard {len(messages)} messages, from GetAllTests to AllTestDone")


if __name__ == "__main__":
    main()
