"""What the cover program's Python checks share: recording failures and the ending (exit code,
work folder removed only when everything passed)."""
import shutil

failures = []


def check(cond, msg):
    if not cond:
        failures.append(msg)
        print("FAIL: " + msg)
    return cond


def finish(work, passed):
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print(passed)
    return 0
