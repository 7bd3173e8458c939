"""What the end-to-end scripts share: the failure their checks raise and the verdict line."""
import traceback


class Failure(AssertionError):
    """A check of the program's behaviour that did not hold."""


def check(cond, message, screen=None):
    if not cond:
        if screen is not None:
            message += "\nscreen:\n" + "\n".join(screen)
        raise Failure(message)


def report(run, expected=(Failure,)):
    """Runs run() and prints its verdict ("passed", or why not); returns the exit status."""
    try:
        run()
    except expected as e:
        print("FAILED: %s" % e)
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print("passed")
    return 0
