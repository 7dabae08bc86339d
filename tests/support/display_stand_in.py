#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Stands in for a display server that takes connections and then says nothing, as a stopped X
# server or an ssh tunnel gone dead does; or passes an X server's replies on, holding back those
# to the first client until a later client has had its own.
#   display_stand_in.py silent-x11             an X display nobody answers on
#   display_stand_in.py silent-wayland SOCKET  a Wayland display nobody answers on, at SOCKET
#   display_stand_in.py slow-x11 NUMBER        the X display :NUMBER, its replies to the first
#                                              client held back until a second client has had
#                                              the server's first reply
# Writes the display's name (":N", or the socket) on stdout once it takes connections, then
# serves until it is ended (SIGTERM), and removes what it made. An X display's number is one no
# server holds: its lock file, as X servers take one, keeps Xvfb and the others off it.
import array
import os
import signal
import socket
import sys
import threading

XSockets = "/tmp/.X11-unix"
made = []


def end(*_):
    for path in made:
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass
    os._exit(0)


signal.signal(signal.SIGTERM, end)
signal.signal(signal.SIGINT, end)


def listening_at(path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    made.append(path)
    server.listen(64)
    return server


def free_x_display():
    os.makedirs(XSockets, mode=0o1777, exist_ok=True)
    for number in range(64000 + os.getpid() % 900, 65000):
        lock = f"/tmp/.X{number}-lock"
        try:
            descriptor = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        made.append(lock)
        os.write(descriptor, b"%10d\n" % os.getpid())
        os.close(descriptor)
        path = f"{XSockets}/X{number}"
        if os.path.exists(path):
            os.unlink(lock)
            made.remove(lock)
            continue
        return number, listening_at(path)
    sys.exit("no free X display number")


def announce(name):
    print(name, flush=True)


def keep_silent(server):
    taken = []
    while True:
        connection, _ = server.accept()
        taken.append(connection)


# X clients pass file descriptors beside their bytes (shared memory for images): they go on with
# the bytes they came with.
Descriptors = socket.CMSG_SPACE(64 * array.array("i").itemsize)


def pass_on(source, target, hold=None, heard=None):
    first = True
    while True:
        data, extra, _, _ = source.recvmsg(65536, Descriptors)
        if not data:
            break
        if hold is not None:
            hold.wait()
        if first and heard is not None:
            heard.set()
        first = False
        sent = target.sendmsg([data], extra)
        target.sendall(data[sent:])
        for level, kind, carried in extra:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                descriptors = array.array("i")
                descriptors.frombytes(carried[:len(carried) - len(carried) % descriptors.itemsize])
                for descriptor in descriptors:
                    os.close(descriptor)
    try:
        target.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def hold_the_first(server, number):
    second_heard = threading.Event()
    count = 0
    while True:
        client, _ = server.accept()
        count += 1
        upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        upstream.connect(f"{XSockets}/X{number}")
        threading.Thread(target=pass_on, args=(client, upstream), daemon=True).start()
        if count == 1:
            replies = dict(hold=second_heard)
        elif count == 2:
            replies = dict(heard=second_heard)
        else:
            replies = {}
        threading.Thread(target=pass_on, args=(upstream, client), kwargs=replies,
                         daemon=True).start()


kind = sys.argv[1]
if kind == "silent-x11":
    number, server = free_x_display()
    announce(f":{number}")
    keep_silent(server)
elif kind == "silent-wayland":
    server = listening_at(sys.argv[2])
    announce(sys.argv[2])
    keep_silent(server)
elif kind == "slow-x11":
    number, server = free_x_display()
    announce(f":{number}")
    hold_the_first(server, int(sys.argv[2]))
else:
    sys.exit(f"unknown kind {kind}")
