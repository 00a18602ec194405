#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A scheduler that fails on purpose, for the print tests.

    fake_scheduler.py SOCKET MODE LOG

Listens on the Unix socket SOCKET and speaks just enough IPP over HTTP for a
client to find its one printer "zavrolin-fake" (the default) and create a
job, then fails as MODE says:

    silent          accepts every connection and never answers
    silent-job      answers until the job is to be created, then no more
    drop-document   reads the whole document of the job, then closes the
                    connection without an answer
    drop-start      closes the connection as soon as the document's request
                    arrives, before its data
    drop-all        as drop-start, and closes on a Cancel-Job as well

Each request is written to LOG as one line: the operation's name, and for
Cancel-Job the job's number. Runs until killed."""
import os
import socket
import struct
import sys
import threading

PRINTER = "zavrolin-fake"
JOB_ID = 7
OPERATIONS = {0x0002: "Print-Job", 0x0005: "Create-Job", 0x0006: "Send-Document", 0x0008: "Cancel-Job",
              0x000B: "Get-Printer-Attributes", 0x4001: "CUPS-Get-Default", 0x4002: "CUPS-Get-Printers"}


def attribute(tag, name, value):
    if isinstance(value, str):
        value = value.encode()
    return bytes([tag]) + struct.pack(">H", len(name)) + name.encode() + struct.pack(">H", len(value)) + value


def response(request_id, groups=b"", status=0):
    head = struct.pack(">BBHI", 2, 0, status, request_id)
    operation = b"\x01" + attribute(0x47, "attributes-charset", "utf-8") + attribute(
        0x48, "attributes-natural-language", "en")
    return head + operation + groups + b"\x03"


def printer_group():
    return (b"\x04" + attribute(0x42, "printer-name", PRINTER)
            + attribute(0x45, "printer-uri-supported", f"ipp://localhost/printers/{PRINTER}")
            + attribute(0x23, "printer-state", struct.pack(">i", 3))
            + attribute(0x44, "printer-state-reasons", "none")
            + attribute(0x22, "printer-is-accepting-jobs", b"\x01")
            + attribute(0x21, "printer-type", struct.pack(">i", 0x1006))
            + attribute(0x41, "printer-info", PRINTER))


def job_group():
    return (b"\x02" + attribute(0x21, "job-id", struct.pack(">i", JOB_ID))
            + attribute(0x45, "job-uri", f"ipp://localhost/jobs/{JOB_ID}")
            + attribute(0x23, "job-state", struct.pack(">i", 3)))


def parse(body):
    """The operation, the request id and the integer attributes of a request."""
    operation, request_id = struct.unpack(">HI", body[2:8])
    at, integers = 8, {}
    while at + 5 <= len(body):
        tag = body[at]
        at += 1
        if tag == 0x03:
            break
        if tag < 0x10:
            continue
        (length,) = struct.unpack(">H", body[at:at + 2])
        name = body[at + 2:at + 2 + length].decode(errors="replace")
        at += 2 + length
        if at + 2 > len(body):
            break
        (length,) = struct.unpack(">H", body[at:at + 2])
        value = body[at + 2:at + 2 + length]
        at += 2 + length
        if tag == 0x21 and length == 4:
            integers[name] = struct.unpack(">i", value)[0]
    return operation, request_id, integers


class Connection:
    def __init__(self, sock):
        self.sock, self.buffer = sock, b""

    def read_until(self, marker):
        while marker not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError
            self.buffer += data
        at = self.buffer.index(marker) + len(marker)
        part, self.buffer = self.buffer[:at], self.buffer[at:]
        return part

    def read(self, count):
        while len(self.buffer) < count:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError
            self.buffer += data
        part, self.buffer = self.buffer[:count], self.buffer[count:]
        return part

    def read_chunked(self):
        body = b""
        while True:
            size = int(self.read_until(b"\r\n").split(b";")[0], 16)
            body += self.read(size)
            self.read_until(b"\r\n")
            if size == 0:
                return body


def log_line(path, text):
    with open(path, "a", encoding="utf-8") as f:
        f.write(text + "\n")


def serve(sock, mode, log):
    connection = Connection(sock)
    try:
        while True:
            head = connection.read_until(b"\r\n\r\n").decode(errors="replace")
            if mode == "silent":
                threading.Event().wait()
            fields = {}
            for line in head.split("\r\n")[1:]:
                if ":" in line:
                    key, value = line.split(":", 1)
                    fields[key.strip().lower()] = value.strip()
            if not head.startswith("POST"):
                # A PPD or any other file: there is none.
                connection.sock.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                continue
            chunked = fields.get("transfer-encoding", "").lower() == "chunked"
            # The document's request is dropped before it may go on.
            if fields.get("expect", "").lower() == "100-continue" and not (
                    chunked and mode in ("drop-start", "drop-all")):
                connection.sock.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
            if chunked:
                # Only the request's header is needed to know what it is.
                first = connection.read_until(b"\r\n")
                size = int(first.split(b";")[0], 16)
                chunk = connection.read(size)
                connection.read_until(b"\r\n")
                operation, request_id, integers = parse(chunk)
                name = OPERATIONS.get(operation, hex(operation))
                log_line(log, name)
                if mode in ("drop-start", "drop-all"):
                    return
                if size:
                    connection.read_chunked()
            else:
                body = connection.read(int(fields.get("content-length", "0")))
                operation, request_id, integers = parse(body)
                name = OPERATIONS.get(operation, hex(operation))
                log_line(log, f"{name} {integers['job-id']}" if name == "Cancel-Job" else name)
            if name == "Create-Job" and mode == "silent-job":
                threading.Event().wait()
            if name == "Send-Document":
                return  # the whole document read, no answer
            if name == "Cancel-Job" and mode == "drop-all":
                return
            if name == "Create-Job":
                answer = response(request_id, job_group())
            elif name == "Cancel-Job":
                answer = response(request_id)
            else:
                answer = response(request_id, printer_group())
            connection.sock.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                                    + f"Content-Length: {len(answer)}\r\n\r\n".encode() + answer)
    except (EOFError, OSError):
        pass
    finally:
        sock.close()


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    path, mode, log = argv
    if os.path.exists(path):
        os.remove(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path + ".new")
    server.listen(16)
    os.rename(path + ".new", path)  # there only once it listens
    while True:
        sock, _ = server.accept()
        threading.Thread(target=serve, args=(sock, mode, log), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
