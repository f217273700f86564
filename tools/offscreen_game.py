"""One offscreen run of the real binary, driven a few lines at a time through standard input
(--script -), its trace read from standard output (--trace -): what the picture tools share."""

import json
import os
import subprocess
import tempfile


class OffscreenGame:
    """The binary, driven through standard input, its trace read from standard output."""

    def __init__(self, binary, args, data_dir):
        # Software GL draws with a few threads only: the machine is shared.
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS="2")
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [binary, "--offscreen", "--script", "-", "--trace", "-", "--data-dir", data_dir] +
            args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr, env=env,
            text=True)
        self.events = []

    def send(self, lines):
        self.process.stdin.write(lines)
        self.process.stdin.flush()

    def until(self, ev):
        """Reads the trace up to the next event `ev` or the next error, whichever comes first,
        and returns it (None when the run ends first)."""
        for line in self.process.stdout:
            if not line.strip().startswith("{"):
                continue
            e = json.loads(line)
            self.events.append(e)
            if e.get("ev") in (ev, "error"):
                return e
        return None

    def end(self):
        """Quits the game; returns its exit status and the end of what it wrote to stderr."""
        try:
            self.send("quit\n")
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        for line in self.process.stdout:
            if line.strip().startswith("{"):
                self.events.append(json.loads(line))
        status = self.process.wait(timeout=60)
        self.stderr.seek(0)
        return status, self.stderr.read().decode(errors="replace")[-400:]
