"""Orca started as /usr/bin/orca starts it, on a test's private session. Orca refuses to start
while another Orca of the same user runs anywhere on the machine (it looks for a process named
orca of the user's); an Orca on the user's own session, or on another test's, neither hears nor
is heard on this one's private buses, so that check is left out here. This process is named
after its interpreter, not orca, so that another Orca starting does not count it either."""
import sys

LAUNCHER = "/usr/bin/orca"

launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
with open(LAUNCHER, encoding="utf-8") as source:
    exec(compile(source.read(), LAUNCHER, "exec"), launcher)  # pylint: disable=exec-used
launcher["otherOrcas"] = lambda: []
sys.argv[0] = LAUNCHER
sys.exit(launcher["main"]())
