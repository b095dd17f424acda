#!/usr/bin/env python3
"""scripts/run.sh keeps stdout for the application and says on stderr what it is doing.

    test/scripts/run_script_test.py [ROOT]

Copies ROOT's scripts/run.sh (default: this checkout) into a temporary tree beside an install
step that does nothing, and puts a stand-in cmake first on PATH: its build writes a line to the
log and makes an executable that prints its arguments. Checks that the first run says in one line
on stderr that it builds and where the log is, that a later run says nothing, and that a failed
build shows the log's end and where the whole of it is.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile

FAKE_CMAKE = """#!/bin/sh
# The configure step: cmake -S ROOT -B BUILD; the build step: cmake --build BUILD ...
if [ "$1" = "--build" ]; then
  echo "compiling everything"
  if [ -n "$FAIL_BUILD" ]; then echo "error: it does not compile"; exit 1; fi
  printf '#!/bin/sh\\necho "the application: $*"\\n' > "$2/devizevivod"
  chmod +x "$2/devizevivod"
fi
exit 0
"""


def executable(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "scripts"))
        shutil.copy(os.path.join(root, "scripts", "run.sh"), os.path.join(tree, "scripts"))
        executable(os.path.join(tree, "scripts", "install-deps.sh"), "#!/bin/sh\nexit 0\n")
        tools = os.path.join(tree, "tools")
        os.makedirs(tools)
        executable(os.path.join(tools, "cmake"), FAKE_CMAKE)
        build = os.path.join(tree, "build")
        log = os.path.join(build, "run-build.log")

        def run(**extra):
            env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"], BUILD_DIR=build)
            env.update(extra)
            return subprocess.run(["bash", os.path.join(tree, "scripts", "run.sh"), "--help"],
                                  capture_output=True, text=True, env=env)

        def expect(what, got, wanted):
            if got != wanted:
                failures.append(f"{what}:\n  got:    {got!r}\n  wanted: {wanted!r}")

        failed = run(FAIL_BUILD="1")
        expect("a failed build's status", failed.returncode, 1)
        expect("a failed build's stdout", failed.stdout, "")
        expect("a failed build's stderr", failed.stderr,
               f"run.sh: building devizevivod for the first time (a few minutes); its output "
               f"goes to {log}\ncompiling everything\nerror: it does not compile\n"
               f"run.sh: building devizevivod failed; the whole output is in {log}\n")

        first = run()
        expect("the first run's status", first.returncode, 0)
        expect("the first run's stdout", first.stdout, "the application: --help\n")
        expect("the first run's stderr", first.stderr,
               f"run.sh: building devizevivod for the first time (a few minutes); its output "
               f"goes to {log}\n")
        with open(log) as f:
            expect("the log", f.read(), "compiling everything\n")

        later = run()
        expect("a later run's stdout", later.stdout, "the application: --help\n")
        expect("a later run's stderr", later.stderr, "")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} of run.sh's checks failed" if failures else
          "run.sh says that it builds, and where its log is, on stderr only")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
