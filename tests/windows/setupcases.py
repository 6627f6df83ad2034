#!/usr/bin/env python3
"""Brevanta's Setup under Wine, as a player installs, plays and uninstalls it.

    setupcases.py SETUP.exe WORKFOLDER

In a Wine prefix of its own (tests/windows/wine-prefix), with a virtual X server and openbox:
the Setup installs silently (/S) into a folder whose path has spaces and Cyrillic letters
(/D=, which NSIS reads unquoted as the last words of its command line, so it goes through
cmd /c); the Start-menu shortcut is read (shelllink.py) and the program started from where
it points, until its window "Brevanta" shows
and is closed through the window manager, ending with status 0; installing again over it
leaves one entry in Apps and Features and one shortcut; the uninstaller that entry names
takes it all away silently: files, shortcut and the registry key.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the sources
import shelllink  # noqa: E402

INSTALL_FOLDER = "C:\\Игры и доски\\Brevanta"
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
WINDOW_SECONDS = 60
PROGRAM = "Brevanta.exe"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


class Prefix:
    """A Wine prefix and a desktop of this test's own, ended with it."""

    def __init__(self, work):
        self.work = work
        self.root = os.path.join(work, "prefix")
        home = os.path.join(work, "home")
        os.makedirs(home)
        self.env = dict(os.environ)
        # Wine reads the command line in the locale's encoding: the Cyrillic folder needs UTF-8.
        # winemenubuilder would write the shortcut's desktop entries under HOME.
        self.env.update(
            LC_ALL="C.UTF-8",
            HOME=home,
            XDG_DATA_HOME=os.path.join(home, "data"),
            XDG_CONFIG_HOME=os.path.join(home, "config"),
            XDG_CACHE_HOME=os.path.join(home, "cache"),
            WINEPREFIX=self.root,
            WINEDEBUG="-all",
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
        )
        for name in [n for n in self.env if n.startswith("QT_") or n == "WAYLAND_DISPLAY"]:
            del self.env[name]
        self.started = []

    def start(self):
        here = os.path.dirname(os.path.abspath(__file__))
        subprocess.run([os.path.join(here, "wine-prefix"), self.root], env=self.env, check=True)
        read, write = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        self.started.append(server)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.started.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        for process in reversed(self.started):
            process.terminate()
            process.wait()

    def unix(self, windows_path):
        """Where a path on drive C: lies in the prefix."""
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.root, "drive_c", *windows_path[3:].split("\\"))

    def wine(self, *arguments, check=True):
        done = subprocess.run(["wine", *arguments], env=self.env, capture_output=True)
        if check and done.returncode != 0:
            fail("wine %s ended with status %d: %s" % (
                " ".join(arguments), done.returncode, done.stderr.decode(errors="replace")))
        return done

    def settle(self):
        """Waits until every program in the prefix has ended and the registry is saved."""
        subprocess.run(["wineserver", "-w"], env=self.env, check=True)

    def registry(self):
        """The keys of the machine's and the user's registry, each with its string values."""
        keys = {}
        for hive in ("system.reg", "user.reg"):
            with open(os.path.join(self.root, hive), encoding="utf-8", errors="replace") as file:
                key = None
                for line in file:
                    if line.startswith("["):
                        key = unescape(line[1:line.rindex("]")])
                        keys[key] = {}
                    elif key and line.startswith('"'):
                        match = re.match(r'"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"', line)
                        if match:
                            keys[key][unescape(match.group(1))] = unescape(match.group(2))
        return keys

    def uninstall_entries(self):
        return {key: values for key, values in self.registry().items()
                if UNINSTALL_KEY.lower() in key.lower()
                and values.get("DisplayName", "").startswith("Brevanta")}

    def uninstaller_copies(self):
        """The copies of an NSIS uninstaller in the users' temporary folders (~nsuN.tmp). Their
        emptied folder may stay: NSIS names it for deletion before the file in it."""
        found = []
        for folder, _, files in os.walk(os.path.join(self.root, "drive_c", "users")):
            if os.path.basename(folder).lower().startswith("~nsu"):
                found += [os.path.join(folder, f) for f in files]
        return found

    def shortcuts(self):
        found = []
        for folder, _, files in os.walk(os.path.join(self.root, "drive_c")):
            if "Start Menu" in folder:
                found += [os.path.join(folder, f) for f in files
                          if f.lower().endswith(".lnk") and "brevanta" in f.lower()]
        return found


def unescape(text):
    """A string as Wine's registry files write it: \\\\, \\", and \\x{hex} for what is not ASCII."""
    return re.sub(r'\\(x[0-9a-fA-F]{1,4}|.)',
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                  and len(m.group(1)) > 1 else m.group(1), text)


def windows_path_of(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def install(prefix, setup):
    # cmd /c hands the rest of its line on as it is, so /D= keeps its spaces unquoted.
    prefix.wine("cmd", "/c", "%s /S /D=%s" % (windows_path_of(setup), INSTALL_FOLDER))
    prefix.settle()


def check_installed(prefix, times):
    program = os.path.join(prefix.unix(INSTALL_FOLDER), PROGRAM)
    if not os.path.isfile(program):
        fail("after installing %s, no %s" % (times, program))
    entries = prefix.uninstall_entries()
    if len(entries) != 1:
        fail("after installing %s, Apps and Features has %d Brevanta entries: %s" % (
            times, len(entries), list(entries)))
    shortcuts = prefix.shortcuts()
    if len(shortcuts) != 1:
        fail("after installing %s, %d Start-menu shortcuts: %s" % (times, len(shortcuts), shortcuts))
    key, values = next(iter(entries.items()))
    print("installed %s: %s, entry %s (%s), shortcut %s" % (
        times, program, key, values.get("DisplayName"), shortcuts[0]), flush=True)
    return values, shortcuts[0]


def play_from_shortcut(prefix, shortcut):
    target, folder = shelllink.read(shortcut)
    expected = INSTALL_FOLDER + "\\" + PROGRAM
    if target.lower() != expected.lower():
        fail("the shortcut points to %s, not %s" % (target, expected))
    print("the shortcut points to %s, starting in %s" % (target, folder), flush=True)
    program = subprocess.Popen(["wine", target], env=prefix.env, cwd=prefix.unix(folder or INSTALL_FOLDER),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    window = ""
    deadline = time.monotonic() + WINDOW_SECONDS
    while not window:
        if program.poll() is not None:
            fail("the installed program ended with status %d before its window showed: %s" % (
                program.returncode, program.stderr.read().decode(errors="replace")))
        if time.monotonic() > deadline:
            program.kill()
            fail("no window titled Brevanta within %d s" % WINDOW_SECONDS)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brevanta$"],
                               env=prefix.env, capture_output=True, text=True)
        window = found.stdout.split()[0] if found.stdout.split() else ""
        time.sleep(0.2)
    print("the installed program shows its window Brevanta (%s); closing it" % window, flush=True)
    subprocess.run(["wmctrl", "-i", "-c", window], env=prefix.env, check=True)
    try:
        status = program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        fail("the installed program did not end within 30 s of its window closing")
    if status != 0:
        fail("the installed program ended with status %d when its window closed" % status)


def uninstall(prefix, entry):
    command = entry.get("UninstallString", "")
    match = re.fullmatch(r'"([^"]+)"|(\S+)', command.strip())
    if not match:
        fail("the entry's UninstallString is not one program: %r" % command)
    uninstaller = match.group(1) or match.group(2)
    if not os.path.isfile(prefix.unix(uninstaller)):
        fail("the entry's uninstaller %s is not there" % uninstaller)
    # The uninstaller copies itself away and runs from there: settle() waits for that copy, which
    # it leaves to be deleted at the next start, as Windows deletes such files then. Wine
    # deletes them when the prefix starts again (wineboot -r), and the check follows that.
    prefix.wine(uninstaller, "/S")
    prefix.settle()
    if prefix.uninstaller_copies():
        subprocess.run(["wineboot", "-r"], env=prefix.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        prefix.settle()
    folder = prefix.unix(INSTALL_FOLDER)
    left = []
    if os.path.exists(folder):
        left += [os.path.join(d, f) for d, _, files in os.walk(folder) for f in files] or [folder]
    left += prefix.shortcuts()
    left += prefix.uninstaller_copies()
    left += ["registry: " + key for key in prefix.uninstall_entries()]
    left += ["registry: " + key for key in prefix.registry() if key.lower().endswith("\\brevanta")]
    if left:
        fail("uninstalling left behind: %s" % left)
    print("uninstalled: nothing of Brevanta is left", flush=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    setup, work = (os.path.abspath(a) for a in sys.argv[1:])
    if not os.path.isfile(setup):
        fail("no Setup at %s (scripts/build-windows makes it)" % setup)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    prefix = Prefix(work)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        prefix.start()
        install(prefix, setup)
        entry, shortcut = check_installed(prefix, "once")
        play_from_shortcut(prefix, shortcut)
        install(prefix, setup)
        entry, shortcut = check_installed(prefix, "again over it")
        play_from_shortcut(prefix, shortcut)
        uninstall(prefix, entry)
    finally:
        prefix.stop()
    shutil.rmtree(work, ignore_errors=True)
    print("PASS: installed, played from the shortcut, installed again and uninstalled")
    return 0


if __name__ == "__main__":
    sys.exit(main())
