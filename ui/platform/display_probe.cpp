// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_probe.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace kymalo::platform {

namespace {

// libxcb's connect blocks until the server's first reply, with no time limit of its own: it runs
// on a thread of its own, which is left to itself where no reply comes. It then holds nothing
// but its own state, shared, and the program ends soon after.
struct XConnecting {
    std::mutex lock;
    std::condition_variable done;
    bool answered = false;
};

// wl_display's request "sync", which asks for a round trip: the compositor answers it with the
// event "done" of a new callback object. Words in the host's byte order: the object (the display
// is always 1), the message's size in bytes and its opcode, the new object's id.
constexpr std::uint32_t WaylandDisplayObject = 1;
constexpr std::uint32_t SyncOpcode = 0;
constexpr std::uint32_t CallbackObject = 2;
constexpr std::uint32_t SyncSize = 12;

int millisecondsLeft(std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for something to read on the socket until the time is up; true when it came, or the
// other end closed the connection, which is an answer too.
bool heardBy(int socket, std::chrono::steady_clock::time_point until)
{
    for (;;) {
        pollfd waiting{socket, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, millisecondsLeft(until));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return ready != 0;
    }
}

}  // namespace

Heard listenToXDisplay(const QByteArray& name, std::chrono::milliseconds patience)
{
    auto connecting = std::make_shared<XConnecting>();
    std::thread([connecting, name] {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(name.constData(), &screen);
        xcb_disconnect(connection);
        const std::lock_guard<std::mutex> lock(connecting->lock);
        connecting->answered = true;
        connecting->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(connecting->lock);
    return connecting->done.wait_for(lock, patience, [&connecting] { return connecting->answered; })
        ? Heard::Answer
        : Heard::Silence;
}

Heard listenToWaylandDisplay(const QByteArray& socketPath, std::chrono::milliseconds patience)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return Heard::Answer;
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return Heard::Answer;
    Heard heard = Heard::Answer;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const std::uint32_t sync[] = {WaylandDisplayObject, SyncSize << 16 | SyncOpcode,
                                      CallbackObject};
        if (::send(socket, sync, sizeof sync, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof sync)
            && !heardBy(socket, until))
            heard = Heard::Silence;
    } else if (errno == EAGAIN) {
        // The queue of connections waiting for the compositor is full: it takes none.
        heard = Heard::Silence;
    }
    ::close(socket);
    return heard;
}

bool isXDisplayName(const QByteArray& name)
{
    // libxcb would read DISPLAY in place of an empty name.
    if (name.isEmpty())
        return false;
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    const bool parsed = xcb_parse_display(name.constData(), &host, &display, &screen) != 0;
    std::free(host);
    return parsed;
}

}  // namespace kymalo::platform
