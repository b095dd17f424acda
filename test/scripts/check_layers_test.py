#!/usr/bin/env python3
"""The layer check passes on the tree as it is and fails on each kind of planted break.

    test/scripts/check_layers_test.py [ROOT]

Copies ROOT's src/ and test/ (default: this checkout) into a temporary folder, runs
scripts/check-layers.py on the copy as it is, then plants one include at a time in the copy and
checks that the script fails naming the file, the line and the rule.
"""

import os
import shutil
import subprocess
import sys
import tempfile

# (file to plant the include in, the include, a word of the rule the script must name)
PLANTED = [
    ("src/platform/ui/view.cpp", "core/view_controller.h", "src/platform includes nothing above"),
    ("src/platform/motion/altimeter.cpp", "sim/sim_error.h", "src/platform includes nothing above"),
    ("src/sim/simulator.cpp", "app/application.h", "src/sim includes only src/platform"),
    ("src/sim/device_commands.cpp", "core/settings.h", "src/sim includes only src/platform"),
    ("src/core/runner_startup.cpp", "app/app_delegate.h", "src/core includes nothing from"),
    ("src/core/runner_grading_form.cpp", "screens/grading_results/grading_vc.h",
     "src/core includes nothing from"),
    ("src/core/settings.cpp", "support/station.h", "src/core includes nothing from"),
    ("src/app/application.cpp", "sim/simulator.h", "only the executable's main"),
    ("src/screens/grading_results/run_end.cpp", "sim/options.h", "only the executable's main"),
    ("src/diagnostics/automatic/device_checks.cpp", "screens/grading_results/result_vc.h",
     "src/diagnostics includes only"),
    ("src/core/runner_widgets.cpp", "platform/media/audio_hardware.h", "hardware header"),
    ("src/platform/capture/capture_device.cpp", "platform/media/audio_hardware.h",
     "hardware header"),
    ("src/diagnostics/automatic/sensor_tests.cpp", "platform/device/simulated_device.h",
     "the simulated device is for"),
]


def run_check(script, tree):
    done = subprocess.run([sys.executable, script, tree], capture_output=True, text=True)
    return done.returncode, done.stdout


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    script = os.path.join(root, "scripts", "check-layers.py")
    failures = []
    with tempfile.TemporaryDirectory(prefix="check-layers-") as tree:
        for folder in ("src", "test"):
            shutil.copytree(os.path.join(root, folder), os.path.join(tree, folder))
        status, out = run_check(script, tree)
        if status != 0:
            failures.append(f"the tree as it is fails the check:\n{out}")
        for source, include, rule in PLANTED:
            path = os.path.join(tree, source)
            with open(path, encoding="utf-8") as f:
                original = f.read()
            planted_line = original.count("\n") + 1
            with open(path, "w", encoding="utf-8") as f:
                f.write(original + f'#include "{include}"\n')
            status, out = run_check(script, tree)
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
            expected = f'{source}:{planted_line}: includes "{include}": '
            if status != 1 or expected not in out or rule not in out:
                failures.append(f'{source} including "{include}": status {status}, wanted 1 '
                                f'and a line starting "{expected}" naming "{rule}"; got:\n{out}')
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} of {len(PLANTED) + 1} cases failed" if failures else
          f"the tree holds and all {len(PLANTED)} planted breaks fail the check")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
