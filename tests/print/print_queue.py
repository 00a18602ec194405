#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a command against a private CUPS scheduler with one PDF queue.

    print_queue.py [--no-default] -- COMMAND [ARG]...

The scheduler gets its own configuration, spool, logs and socket in a new
temporary folder; its queue "zavrolin" prints through cups-pdf into the
folder's PDF/, a second queue "zavrolin-2" into PDF-2/ (cups-pdf reads the
output folder of a queue instance from /etc/cups/cups-pdf-NAME.conf, which
is written for the run and removed after it). The first queue is the
default destination unless --no-default is given. COMMAND runs with
CUPS_SERVER and CUPS_SERVERROOT pointing at the scheduler, HOME in the
folder, ZAVROLIN_PRINT_OUTPUT naming PDF/ and ZAVROLIN_PRINT_QUEUE the first
queue, ZAVROLIN_PRINT_OUTPUT_2 and ZAVROLIN_PRINT_QUEUE_2 the second,
ZAVROLIN_PRINT_SCHEDULER_PID the scheduler's process (a test may stop and
continue it).
Whatever happens, the scheduler is stopped by its process id and the folder
and the instance files are removed.

Exit status: that of COMMAND; 77 (skipped) when not run as root, the one
case where a private scheduler with the cups-pdf backend cannot start."""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

QUEUE = "zavrolin"
SECOND_QUEUE = "zavrolin-2"
PPD_MODEL = "lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd"
CUPS_PDF_CONFIG_DIR = "/etc/cups"
SKIPPED = 77


def die_with_parent():
    # The scheduler ends with this script even when the script is killed.
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def configure(folder):
    etc = os.path.join(folder, "etc")
    spool = os.path.join(folder, "spool")
    for sub in ("etc", "log", "spool/tmp", "cache", "state", "PDF", "PDF-2", "pdf-spool", "home"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    # The filters run as lp: they must reach the folder and its spool.
    os.chmod(folder, 0o755)
    shutil.chown(spool, group="lp")
    shutil.chown(os.path.join(spool, "tmp"), group="lp")
    os.chmod(spool, 0o710)
    os.chmod(os.path.join(spool, "tmp"), 0o1770)
    socket = os.path.join(folder, "cups.sock")
    write(os.path.join(etc, "cupsd.conf"), f"""Listen {socket}
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
""")
    write(os.path.join(etc, "cups-files.conf"), f"""ServerRoot {etc}
RequestRoot {spool}
TempDir {spool}/tmp
CacheDir {folder}/cache
StateDir {folder}/state
ErrorLog {folder}/log/error_log
AccessLog {folder}/log/access_log
PageLog {folder}/log/page_log
User lp
Group lp
SystemGroup root
""")
    return etc, socket


def start_scheduler(folder, etc, socket):
    log = open(os.path.join(folder, "log", "cupsd.out"), "w")
    scheduler = subprocess.Popen(
        ["cupsd", "-f", "-c", os.path.join(etc, "cupsd.conf"), "-s", os.path.join(etc, "cups-files.conf")],
        stdout=log, stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
    for _ in range(200):
        if scheduler.poll() is not None:
            raise RuntimeError(f"cupsd ended at once with status {scheduler.returncode}")
        if os.path.exists(socket):
            return scheduler
        time.sleep(0.05)
    raise RuntimeError("cupsd did not open its socket within 10 s")


def stop_scheduler(scheduler):
    if scheduler is None or scheduler.poll() is not None:
        return
    os.kill(scheduler.pid, signal.SIGCONT)  # a test may have left it stopped
    os.kill(scheduler.pid, signal.SIGTERM)
    try:
        scheduler.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.kill(scheduler.pid, signal.SIGKILL)
        scheduler.wait()


def show_logs(folder):
    for name in ("cupsd.out", "error_log"):
        path = os.path.join(folder, "log", name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            print(f"--- last lines of {name}:", file=sys.stderr)
            sys.stderr.writelines(line for line in lines[-40:] if "[Job" in line or " E " in line or name == "cupsd.out")


def main(argv):
    default = True
    if argv and argv[0] == "--no-default":
        default = False
        argv = argv[1:]
    if argv and argv[0] == "--":
        argv = argv[1:]
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    if os.geteuid() != 0:
        print("SKIPPED: a private CUPS scheduler with the cups-pdf backend needs root; run as root (as CI does).")
        return SKIPPED
    for tool in ("cupsd", "lpadmin", "lpstat", "pdftotext", "pdfinfo"):
        if shutil.which(tool) is None:
            print(f"FAILED: {tool} is missing; scripts/install-deps.sh installs cups, printer-driver-cups-pdf "
                  "and poppler-utils.", file=sys.stderr)
            return 1

    # Short: cups-pdf and the socket path have length limits.
    folder = tempfile.mkdtemp(prefix="zp-", dir="/tmp")
    instances = {QUEUE: (f"zavrolin-test-{os.getpid()}", "PDF"),
                 SECOND_QUEUE: (f"zavrolin-test-{os.getpid()}-2", "PDF-2")}
    instance_configs = [os.path.join(CUPS_PDF_CONFIG_DIR, f"cups-pdf-{instance}.conf")
                        for instance, _ in instances.values()]
    scheduler = None
    try:
        etc, socket = configure(folder)
        for (instance, output), config in zip(instances.values(), instance_configs):
            write(config, f"Out {folder}/{output}\nSpool {folder}/pdf-spool\nLog {folder}/log\n"
                          f"GSTmp {folder}/spool/tmp\nLogType 3\n")
        scheduler = start_scheduler(folder, etc, socket)
        env = {k: v for k, v in os.environ.items() if k not in ("PRINTER", "LPDEST")}
        env.update(CUPS_SERVER=socket, CUPS_SERVERROOT=etc, HOME=os.path.join(folder, "home"),
                   ZAVROLIN_PRINT_OUTPUT=os.path.join(folder, "PDF"), ZAVROLIN_PRINT_QUEUE=QUEUE,
                   ZAVROLIN_PRINT_OUTPUT_2=os.path.join(folder, "PDF-2"), ZAVROLIN_PRINT_QUEUE_2=SECOND_QUEUE,
                   ZAVROLIN_PRINT_SCHEDULER_PID=str(scheduler.pid))
        for queue, (instance, _) in instances.items():
            subprocess.run(["lpadmin", "-p", queue, "-E", "-v", f"cups-pdf:/{instance}", "-m", PPD_MODEL],
                           env=env, check=True, stderr=subprocess.DEVNULL)
        if default:
            subprocess.run(["lpadmin", "-d", QUEUE], env=env, check=True)
        status = subprocess.run(argv, env=env).returncode
        if status != 0:
            show_logs(folder)
        return status
    except (RuntimeError, subprocess.CalledProcessError, OSError) as error:
        print(f"FAILED: the private scheduler could not be set up: {error}", file=sys.stderr)
        show_logs(folder)
        return 1
    finally:
        stop_scheduler(scheduler)
        for config in instance_configs:
            if os.path.exists(config):
                os.remove(config)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main(sys.argv[1:]))
