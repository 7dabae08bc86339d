// SPDX-License-Identifier: GPL-3.0-or-later
// The least a program must do to show a page's curves moving on an X server, as a floor for the
// whole program's CPU: a bare X client (xcb and its shared-memory extension, no toolkit) with a
// window of the program's size, the same two timers of 100 ms, and at each tick of the page in
// front the band its curves cover made anew (its panel and grid written, never read, the curves
// written into it, one layout pixel wide, a run per column) and sent with one shared-memory put,
// never waiting for the server's answer. What it does not do is sample: the curves come from a
// table, and the sampling's own floor is measured apart (sampling_bench) and added to this one.
//   floor_client SCALE pair|single [steepest]
// pair: the two-wave page in front (three curves of amplitude 20, wavelengths 100 and 100, or 20
// for the green one at the steepest); single: the one-wave page in front (a curve of amplitude 50,
// or 100 at the steepest, and the source's dot). Runs until it is ended by a signal.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int WindowWidth = 1011;
constexpr int WindowHeight = 476;
constexpr long TickNanoseconds = 100'000'000;
constexpr int TableSize = 4096;  // a sine's period, in steps of its table
constexpr std::uint32_t Panel = 0xfff0f0f0;
constexpr std::uint32_t Grid = 0xffc8c8c8;

// A band of the window, in layout pixels, and the curves drawn into it.
struct Curve {
    double amplitude;   // in layout pixels
    double wavelength;  // in layout pixels
    int stepsPerTick;   // how far it moves at a tick, in steps of the table
    std::uint32_t colour;
};

struct Page {
    int left, top, width, height;  // the band
    double middle;                 // the row of the curves' zero, in the window
    std::vector<Curve> curves;
    bool sum;  // a third curve, the sum of the first two
};

// The pages' plots as the window lays them out: the two-wave chart's plot from (200, 58), 745 x
// 299 layout pixels, range -50 to 50; the one-wave chart's from (110, 62), 635 x 291, range -100
// to 100, with the source's strip to its left. A wave of 1000 m spans the plot's width.
Page pageFor(const std::string& name, bool steepest)
{
    if (name == "pair") {
        const double perMetre = 744.0 / 1000;
        const double perUnit = 298.0 / 100;
        const double green = steepest ? 20 : 100;
        return {199,
                86,
                747,
                243,
                58 + 149,
                {{20 * perUnit, 100 * perMetre, 40, 0xffff0000},
                 {20 * perUnit, green * perMetre, -40, 0xff008000}},
                true};
    }
    const double perMetre = 634.0 / 1000;
    const double amplitude = (steepest ? 100 : 50) * 290.0 / 200;
    const double wavelength = (steepest ? 40 : 100) * perMetre;
    return {46,       62 + 145 - int(amplitude) - 4,
            700,      2 * int(amplitude) + 9,
            62 + 145, {{amplitude, wavelength, 30, 0xffff0000}},
            false};
}

class Floor {
public:
    Floor(double scale, Page page) : mScale(scale), mPage(std::move(page))
    {
        mWidth = int(std::lround(WindowWidth * scale));
        mHeight = int(std::lround(WindowHeight * scale));
        mBand = {int(std::lround(mPage.left * scale)), int(std::lround(mPage.top * scale)),
                 int(std::lround(mPage.width * scale)), int(std::lround(mPage.height * scale))};
        mBand.width = std::min(mBand.width, mWidth - mBand.left);
        mBand.height = std::min(mBand.height, mHeight - mBand.top);
        mLineWidth = std::max(1, int(std::lround(scale)));
        for (int i = 0; i < TableSize; ++i)
            mSine.push_back(std::sin(2 * M_PI * i / TableSize));
        // Where each device column lies in each curve's period, in steps of the table.
        for (const Curve& curve : mPage.curves) {
            std::vector<long> steps;
            for (int x = 0; x < mWidth; ++x)
                steps.push_back(
                    std::lround((x / scale - mPage.left) / curve.wavelength * TableSize));
            mSteps.push_back(std::move(steps));
        }
    }

    bool open()
    {
        mConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(mConnection)) {
            std::fprintf(stderr, "floor_client: no X display\n");
            return false;
        }
        const xcb_setup_t* setup = xcb_get_setup(mConnection);
        xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        if (screen->root_depth != 24 || !thirtyTwoBitsFor(setup, 24)) {
            std::fprintf(stderr, "floor_client: the screen is not 24 bits deep in 32-bit pixels\n");
            return false;
        }
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(mConnection, &xcb_shm_id);
        if (shm == nullptr || !shm->present) {
            std::fprintf(stderr, "floor_client: the X server has no MIT-SHM\n");
            return false;
        }
        mWindow = xcb_generate_id(mConnection);
        const std::uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(mConnection, 24, mWindow, screen->root, 0, 0, std::uint16_t(mWidth),
                          std::uint16_t(mHeight), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        mGc = xcb_generate_id(mConnection);
        xcb_create_gc(mConnection, mGc, mWindow, 0, nullptr);

        // The window's picture in memory shared with the server, as a toolkit's backing store.
        const std::size_t bytes = std::size_t(mWidth) * std::size_t(mHeight) * 4;
        mShmId = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (mShmId < 0) {
            std::perror("floor_client: shmget");
            return false;
        }
        mPixels = static_cast<std::uint32_t*>(shmat(mShmId, nullptr, 0));
        mSegment = xcb_generate_id(mConnection);
        xcb_generic_error_t* error = xcb_request_check(
            mConnection, xcb_shm_attach_checked(mConnection, mSegment, std::uint32_t(mShmId), 0));
        // Removed now, so that the segment goes with the last process that holds it.
        shmctl(mShmId, IPC_RMID, nullptr);
        if (error != nullptr) {
            std::fprintf(stderr, "floor_client: the X server cannot attach the memory\n");
            std::free(error);
            return false;
        }
        std::fill_n(mPixels, std::size_t(mWidth) * std::size_t(mHeight), Panel);
        drawStill(mBand.top, mBand.top + mBand.height);
        xcb_map_window(mConnection, mWindow);
        xcb_flush(mConnection);
        return true;
    }

    int run()
    {
        const int timers[] = {startTimer(), startTimer()};
        pollfd waits[] = {{xcb_get_file_descriptor(mConnection), POLLIN, 0},
                          {timers[0], POLLIN, 0},
                          {timers[1], POLLIN, 0}};
        for (;;) {
            if (poll(waits, 3, -1) < 0)
                return 1;
            if (waits[0].revents != 0 && !handleEvents())
                return 1;
            // The page in front: a new band at each of its ticks.
            if (waits[1].revents != 0 && expired(timers[0])) {
                drawBand();
                putImage(mBand);
                xcb_flush(mConnection);
            }
            // The page behind ticks on its clock alone, as the program's does.
            if (waits[2].revents != 0)
                expired(timers[1]);
        }
    }

private:
    struct Rect {
        int left, top, width, height;
    };

    static bool thirtyTwoBitsFor(const xcb_setup_t* setup, int depth)
    {
        for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
             xcb_format_next(&formats)) {
            if (formats.data->depth == depth)
                return formats.data->bits_per_pixel == 32;
        }
        return false;
    }

    static int startTimer()
    {
        const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK);
        itimerspec every{};
        every.it_interval.tv_nsec = TickNanoseconds;
        every.it_value.tv_nsec = TickNanoseconds;
        timerfd_settime(timer, 0, &every, nullptr);
        return timer;
    }

    static bool expired(int timer)
    {
        std::uint64_t count = 0;
        return read(timer, &count, sizeof count) == sizeof count && count > 0;
    }

    bool handleEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(mConnection)) {
            if ((event->response_type & 0x7f) == XCB_EXPOSE) {
                const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event);
                putImage({expose->x, expose->y, expose->width, expose->height});
                xcb_flush(mConnection);
            }
            std::free(event);
        }
        return !xcb_connection_has_error(mConnection);
    }

    void putImage(const Rect& area)
    {
        xcb_shm_put_image(mConnection, mWindow, mGc, std::uint16_t(mWidth), std::uint16_t(mHeight),
                          std::uint16_t(area.left), std::uint16_t(area.top),
                          std::uint16_t(area.width), std::uint16_t(area.height),
                          std::int16_t(area.left), std::int16_t(area.top), 24,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, 0, mSegment, 0);
    }

    // The still part under the band, drawn anew rather than copied from a picture of the whole:
    // the panel, and the grid's dots, every third device pixel along lines 50 layout pixels apart.
    // Each row is one of three kinds (plain, a grid line's, a row with the vertical lines' dots),
    // copied from a row of that kind small enough to stay in the cache.
    void drawStill(int top, int bottom)
    {
        const int gap = std::max(1, int(std::lround(50 * mScale)));
        if (mRows.empty()) {
            mRows.assign(3, std::vector<std::uint32_t>(std::size_t(mBand.width), Panel));
            for (int x = 0; x < mBand.width; ++x) {
                if (x % 3 == 0)
                    mRows[1][std::size_t(x)] = Grid;
                if ((mBand.left + x) % gap == 0)
                    mRows[2][std::size_t(x)] = Grid;
            }
        }
        for (int y = top; y < bottom; ++y) {
            const std::vector<std::uint32_t>& kind = mRows[y % gap == 0 ? 1 : y % 3 == 0 ? 2 : 0];
            std::memcpy(mPixels + std::size_t(y) * std::size_t(mWidth) + std::size_t(mBand.left),
                        kind.data(), kind.size() * sizeof(std::uint32_t));
        }
    }

    // The band made anew, then each curve as one run per device column from where it left the
    // column before to where it is here, one line wide.
    void drawBand()
    {
        drawStill(mBand.top, mBand.top + mBand.height);
        ++mTick;
        const int curves = int(mPage.curves.size()) + (mPage.sum ? 1 : 0);
        for (int c = 0; c < curves; ++c) {
            int before = -1;
            const std::uint32_t colour =
                c < int(mPage.curves.size()) ? mPage.curves[c].colour : 0xff0000ff;
            for (int x = mBand.left + 2; x < mBand.left + mBand.width - 2; ++x) {
                double value = 0;
                for (std::size_t k = 0; k < mPage.curves.size(); ++k) {
                    if (int(k) == c || c == int(mPage.curves.size()))
                        value += valueOf(k, x);
                }
                const int y = int(std::lround((mPage.middle - value) * mScale));
                const int top = std::max(mBand.top, std::min(y, before < 0 ? y : before));
                const int bottom = std::min(mBand.top + mBand.height - 1,
                                            std::max(y, before < 0 ? y : before) + mLineWidth - 1);
                for (int row = top; row <= bottom; ++row)
                    mPixels[std::size_t(row) * std::size_t(mWidth) + std::size_t(x)] = colour;
                before = y;
            }
        }
    }

    double valueOf(std::size_t curve, int column) const
    {
        const long step =
            mSteps[curve][std::size_t(column)] + long(mTick) * mPage.curves[curve].stepsPerTick;
        return mPage.curves[curve].amplitude * mSine[std::size_t(step & (TableSize - 1))];
    }

    double mScale;
    Page mPage;
    int mWidth = 0;
    int mHeight = 0;
    Rect mBand{};
    int mLineWidth = 1;
    std::vector<double> mSine;
    std::vector<std::vector<long>> mSteps;
    std::vector<std::vector<std::uint32_t>> mRows;
    std::uint64_t mTick = 0;
    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mWindow = 0;
    xcb_gcontext_t mGc = 0;
    xcb_shm_seg_t mSegment = 0;
    int mShmId = -1;
    std::uint32_t* mPixels = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::string(argv[2]) != "pair" && std::string(argv[2]) != "single")) {
        std::fprintf(stderr, "usage: floor_client SCALE pair|single [steepest]\n");
        return 2;
    }
    const double scale = std::atof(argv[1]);
    if (!(scale > 0)) {
        std::fprintf(stderr, "floor_client: the scale must be above 0\n");
        return 2;
    }
    Floor floor(scale, pageFor(argv[2], argc > 3 && std::string(argv[3]) == "steepest"));
    if (!floor.open())
        return 1;
    return floor.run();
}
