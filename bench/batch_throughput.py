#!/usr/bin/env python3
"""Times quorvane-cli --batch from a file to a file on the realistic mix
(make_batch_mix.py), on one thread and on 2, 4, ... up to every core, and
checks that every run writes the same answers.

usage: bench/batch_throughput.py [LINES] [CLI]
       (1000000 lines and build/cli/quorvane-cli when left out)
"""

import filecmp
import os
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent


def main():
    lines = int(sys.argv[1]) if len(sys.argv) > 1 else 1000000
    cli = sys.argv[2] if len(sys.argv) > 2 else str(HERE.parent / "build/cli/quorvane-cli")
    cores = os.cpu_count() or 1
    jobs_list = [1]
    while jobs_list[-1] * 2 < cores:
        jobs_list.append(jobs_list[-1] * 2)
    if cores > 1:
        jobs_list.append(cores)
    with tempfile.TemporaryDirectory() as work:
        mix = pathlib.Path(work, "mix.jsonl")
        with open(mix, "w") as out:
            subprocess.run([sys.executable, str(HERE / "make_batch_mix.py"), str(lines)],
                           stdout=out, check=True)
        print(f"{'jobs':>6} {'seconds':>9} {'hits/s':>12} {'CPU seconds':>12} {'max RSS':>10}")
        for jobs in jobs_list:
            answers = pathlib.Path(work, f"answers.{jobs}")
            with open(mix) as given, open(answers, "w") as written:
                start = time.perf_counter()
                child = subprocess.Popen([cli, "--batch", "--jobs", str(jobs)], stdin=given,
                                         stdout=written)
                _, status, usage = os.wait4(child.pid, 0)
                seconds = time.perf_counter() - start
            # The mix has bad lines on purpose: exit status 1.
            if os.waitstatus_to_exitcode(status) != 1:
                sys.exit(f"quorvane-cli --jobs {jobs} exited with {status}")
            cpu = usage.ru_utime + usage.ru_stime
            print(f"{jobs:>6} {seconds:>9.3f} {lines / seconds:>12.0f} {cpu:>12.3f} "
                  f"{usage.ru_maxrss // 1024:>7} MB")
            if not filecmp.cmp(pathlib.Path(work, "answers.1"), answers, shallow=False):
                sys.exit(f"--jobs {jobs} wrote other answers than --jobs 1")


if __name__ == "__main__":
    main()
