#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a tree made by `cmake --install BUILD --prefix PREFIX`.

    check_install.py install BUILD PREFIX
    check_install.py desktop PREFIX        desktop entry and AppStream metadata validate
    check_install.py man PREFIX VERSION    both man pages show, without warnings
    check_install.py icons PREFIX          the icon as SVG and as PNGs of every size
    check_install.py mime PREFIX           the case files' type enters a MIME database
    check_install.py information PREFIX VERSION   --help and --version without a screen
    check_install.py data PREFIX           the installed program, started elsewhere
                                           under Xvfb, opens the water and media tables
    check_install.py package PREFIX        the installed Debian package (PREFIX /usr), from /:
                                           the program starts offscreen and opens its
                                           tables under Xvfb, zavrolin-calc computes

Exit status 0 when everything holds, 1 with a line for each finding."""
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
findings = []


def find(text):
    findings.append(text)
    print(text, file=sys.stderr)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=60, **kwargs)


def install(build, prefix):
    shutil.rmtree(prefix, ignore_errors=True)
    done = run(["cmake", "--install", str(build), "--prefix", str(prefix)])
    if done.returncode != 0:
        find(f"cmake --install failed:\n{done.stdout}{done.stderr}")


def desktop(prefix):
    entry = prefix / "share/applications/zavrolin.desktop"
    metainfo = prefix / "share/metainfo/de.zavrolin.zavrolin.metainfo.xml"
    for path in (entry, metainfo):
        if not path.is_file():
            find(f"not installed: {path.relative_to(prefix)}")
    if findings:
        return
    done = run(["desktop-file-validate", str(entry)])
    if done.returncode != 0 or done.stdout.strip():
        find(f"desktop-file-validate:\n{done.stdout}{done.stderr}")
    # The whole tree: the metadata, and the desktop entry its launchable names.
    done = run(["appstreamcli", "validate-tree", "--no-net", "--pedantic", str(prefix)])
    if done.returncode != 0 or "pedantic:" in done.stdout:
        find(f"appstreamcli validate-tree:\n{done.stdout}{done.stderr}")
    text = entry.read_text(encoding="utf-8")
    for key in ("Comment", "Keywords"):
        untranslated = [line for line in text.splitlines() if line.startswith(f"{key}=")]
        if not untranslated or not untranslated[0].isascii() or f"\n{key}[de]=" not in text:
            find(f"desktop entry: {key} is not English with a German [de]: {untranslated}")
    metadata = metainfo.read_text(encoding="utf-8")
    for address in re.findall(r"https?://[^<\"\s]+", metadata):
        if "freedesktop.org" not in address:
            find(f"the metadata names {address}, an address the project does not have")
    # Untranslated keys in English, as desktop entries are written, German as [de].
    for line in ("Icon=zavrolin", "Exec=zavrolin %f", "Categories=Qt;Science;Engineering;", "StartupWMClass=Zavrolin",
                 "MimeType=application/x-zavrolin-case;", "GenericName=Pressure Loss Calculation",
                 "GenericName[de]=Druckverlustberechnung",
                 "Comment[de]=Druckverlust einer Flüssigkeit durch ein Rohrleitungselement berechnen"):
        if line not in text.splitlines():
            find(f"desktop entry lacks {line}")


def man(prefix, version):
    for name in ("zavrolin", "zavrolin-calc"):
        page = prefix / f"share/man/man1/{name}.1"
        if not page.is_file():
            find(f"not installed: {page.relative_to(prefix)}")
            continue
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
        done = run(["man", "--warnings=w", "-l", str(page)], env=env)
        if done.returncode != 0 or done.stderr.strip():
            find(f"man -l {name}.1:\n{done.stderr}")
        shown = done.stdout
        if not re.search(rf"^\s+{re.escape(name)}\s+-\s+\S", shown, re.MULTILINE):
            find(f"{name}.1 shows no NAME line")
        if f"zavrolin {version}" not in shown:
            find(f"{name}.1 does not name version {version}")
        for heading in ("ÜBERSICHT", "BESCHREIBUNG", "OPTIONEN", "SIEHE AUCH"):
            if heading not in shown:
                find(f"{name}.1 has no section {heading}")
    calc = prefix / "share/man/man1/zavrolin-calc.1"
    if calc.is_file():
        shown = run(["man", "-l", str(calc)], env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")).stdout
        for part in ("EXIT-STATUS", "BEISPIELE", "--viscosity", "10^-6 kg/(m s)", "m^3/h"):
            if part not in shown:
                find(f"zavrolin-calc.1 lacks {part}")


def mime(prefix):
    package = prefix / "share/mime/packages/zavrolin.xml"
    if not package.is_file():
        find(f"not installed: {package.relative_to(prefix)}")
        return
    # The database as a desktop builds it, in a folder of its own.
    with tempfile.TemporaryDirectory(prefix="zavrolin-mime-") as folder:
        database = pathlib.Path(folder) / "mime"
        (database / "packages").mkdir(parents=True)
        shutil.copy(package, database / "packages")
        done = run(["update-mime-database", "-V", str(database)])
        if done.returncode != 0 or "warning" in (done.stdout + done.stderr).lower():
            find(f"update-mime-database:\n{done.stdout}{done.stderr}")
            return
        case_type = "application/x-zavrolin-case"
        globs = (database / "globs2").read_text(encoding="utf-8").splitlines()
        if not any(line.endswith(f":{case_type}:*.zavrolin") for line in globs):
            find(f"globs2 has no *.zavrolin for {case_type}")
        if b'"format": "zavrolin-case"' not in (database / "magic").read_bytes():
            find("the MIME magic does not look for \"format\": \"zavrolin-case\"")
        if f"{case_type}:zavrolin" not in (database / "icons").read_text(encoding="utf-8").splitlines():
            find(f"{case_type} does not have the program's icon")
        described = (database / "application/x-zavrolin-case.xml").read_text(encoding="utf-8")
        for comment in ("<comment>Zavrolin case</comment>", '<comment xml:lang="de">Zavrolin-Fall</comment>'):
            if comment not in described:
                find(f"{case_type} lacks {comment}")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def icons(prefix):
    theme = prefix / "share/icons/hicolor"
    svg = theme / "scalable/apps/zavrolin.svg"
    if not svg.is_file() or "<svg" not in svg.read_text(encoding="utf-8"):
        find("no scalable/apps/zavrolin.svg")
    for size in ICON_SIZES:
        png = theme / f"{size}x{size}/apps/zavrolin.png"
        if not png.is_file():
            find(f"no {size}x{size}/apps/zavrolin.png")
        elif png_size(png) != (size, size):
            find(f"{png.relative_to(prefix)} is {png_size(png)}, not {size}x{size}")


def information(prefix, version):
    # Neither needs a screen: an X display that is not there would stop Qt.
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    for program in ("zavrolin", "zavrolin-calc"):
        exe = prefix / "bin" / program
        done = run([str(exe), "--version"], env=env, cwd="/")
        if done.returncode != 0 or done.stdout != f"{program} {version}\n":
            find(f"{program} --version: status {done.returncode}, {done.stdout!r} {done.stderr!r}")
        done = run([str(exe), "--help"], env=env, cwd="/")
        if done.returncode != 0 or not done.stdout.startswith(f"Aufruf: {program} "):
            find(f"{program} --help: status {done.returncode}, {done.stdout[:80]!r} {done.stderr!r}")


class X_Server:
    """Xvfb with openbox on a display of its own choosing."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        self.display = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.display)
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A window mapped while the window manager is still starting may stay hidden.
        end = time.monotonic() + 20
        while time.monotonic() < end:
            if "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env).stdout:
                break
            time.sleep(0.1)

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()

    def windows(self, name):
        done = run(["xdotool", "search", "--onlyvisible", "--name", name], env=self.env)
        return done.stdout.split()

    def wait_for(self, name, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.windows(name):
                return True
            time.sleep(0.2)
        return False

    def keys(self, *keys):
        for key in keys:
            run(["xdotool", "key", "--clearmodifiers", key], env=self.env)
            time.sleep(0.3)


def open_table(x, window, keys, caption):
    """Opens a medium table from the menu: its dialog, or the name of the
    box that came instead."""
    # Keys sent while the frame is still busy can be lost on a loaded
    # machine: try the menu again a few times before giving up.
    for attempt in range(4):
        run(["xdotool", "windowactivate", "--sync", window], env=x.env)
        x.keys(*keys)
        end = time.monotonic() + 5 + 5 * attempt
        while time.monotonic() < end:
            if x.windows(f"^{caption}$"):
                return caption
            if x.windows("^Fehler$"):
                return "Fehler"
            time.sleep(0.2)
        x.keys("Escape")
    return None


def data(prefix, started_in=None):
    """With started_in, from there and without the check that hides the data
    folder (an installed package's folder stays where it is)."""
    elsewhere = started_in or tempfile.mkdtemp(prefix="zavrolin-elsewhere-")
    home = tempfile.mkdtemp(prefix="zavrolin-home-")
    x = X_Server()
    try:
        def start():
            # A home of its own, so the user's settings play no part.
            env = dict(x.env, QT_QPA_PLATFORM="xcb", ZAVROLIN_NO_START_DIALOG="1", LANG="C", LC_ALL="", HOME=home)
            return subprocess.Popen([str(prefix / "bin/zavrolin")], cwd=elsewhere, env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def tables():
            program = start()
            try:
                if not x.wait_for("^Zavrolin$"):
                    find("the installed program showed no window")
                    return None
                frame = x.windows("^Zavrolin$")[0]
                water = open_table(x, frame, ["alt+m", "w"], "Datenbank Wasser")
                x.keys("Escape", "Escape")
                time.sleep(0.5)
                media = open_table(x, frame, ["alt+m", "s"], "Datenbank Sonstige Medien")
                x.keys("Escape", "Escape")
                return water, media
            finally:
                program.terminate()
                try:
                    program.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    program.kill()

        found = tables()
        if found and found != ("Datenbank Wasser", "Datenbank Sonstige Medien"):
            find(f"started from {elsewhere}, the installed program gave {found} for the water and media tables")
        if started_in:
            return

        # Without its data folder the same steps must end in the message box,
        # or the check above would prove nothing.
        data_dir = prefix / "share/zavrolin"
        hidden = prefix / "share/zavrolin.hidden"
        data_dir.rename(hidden)
        try:
            found = tables()
        finally:
            hidden.rename(data_dir)
        if found and found != ("Fehler", "Fehler"):
            find(f"without share/zavrolin the installed program gave {found}, not the Fehler boxes")
    finally:
        x.close()
        shutil.rmtree(home, ignore_errors=True)
        if not started_in:
            shutil.rmtree(elsewhere, ignore_errors=True)


def package(prefix):
    program = prefix / "bin/zavrolin"
    # Offscreen, as on a machine without a screen: it must start and stay up
    # (a missing platform plugin or library ends it at once).
    home = tempfile.mkdtemp(prefix="zavrolin-home-")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ZAVROLIN_NO_START_DIALOG="1", HOME=home)
    started = subprocess.Popen([str(program)], cwd="/", env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    try:
        started.wait(timeout=5)
        find(f"{program} offscreen ended with status {started.returncode}: {started.stderr.read()}")
    except subprocess.TimeoutExpired:
        started.terminate()
        started.wait(timeout=10)
    shutil.rmtree(home, ignore_errors=True)
    # The tables from the package's data folder, by the menu's keys.
    data(prefix, started_in="/")
    done = run([str(prefix / "bin/zavrolin-calc"), "--element", "1.1", "--field", "100", "--field", "1",
                "--flow", "20"], cwd="/")
    if done.returncode != 0 or not re.search(r"Druckverlust in Millibar:\s+0,513\s", done.stdout):
        find(f"zavrolin-calc from /: status {done.returncode}, {done.stdout!r} {done.stderr!r}")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, *args = sys.argv[1:]
    paths = [pathlib.Path(a).resolve() for a in args[:2] if command != "man" or a == args[0]]
    if command == "install":
        install(*paths)
    elif command == "desktop":
        desktop(paths[0])
    elif command == "man":
        man(paths[0], args[1])
    elif command == "icons":
        icons(paths[0])
    elif command == "mime":
        mime(paths[0])
    elif command == "information":
        information(pathlib.Path(args[0]).resolve(), args[1])
    elif command == "data":
        data(paths[0])
    elif command == "package":
        package(paths[0])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
