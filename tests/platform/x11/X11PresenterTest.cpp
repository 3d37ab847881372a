// The presenter on a real X server (an Xvfb of the test's own): when the shared-memory segment
// cannot be attached (here: the process has no address space left for it), the picture goes
// over the connection instead.
// Before the X headers, whose macros (None, Bool, Status) clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/X11Presenter.h"

#include "platform/draw/Bitmap.h"

#include <X11/Xutil.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

extern char** environ;

namespace {

// An Xvfb on a free display number, which it names through a pipe once it takes connections.
class CXvfb {
public:
    CXvfb() {
        int ends[2];
        if (pipe(ends) != 0) {
            return;
        }
        const std::string fd = std::to_string(ends[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              "3000x3000x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        std::string number;
        pollfd readable{ends[0], POLLIN, 0};
        char c = 0;
        // Ten seconds at most for the server to come up.
        while (m_pid > 0 && poll(&readable, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 &&
               c != '\n') {
            number += c;
        }
        close(ends[0]);
        if (!number.empty()) {
            m_display = XOpenDisplay((":" + number).c_str());
        }
    }
    ~CXvfb() {
        if (m_display) {
            XCloseDisplay(m_display);
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CXvfb(const CXvfb&) = delete;
    CXvfb& operator=(const CXvfb&) = delete;

    Display* Connection() const { return m_display; }

private:
    pid_t m_pid = -1;
    Display* m_display = nullptr;
};

// The address space of this process, in bytes.
rlim_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return rlim_t(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}

// Lets the address space of this process grow by `more` bytes at most while it lives.
class CScopedAddressSpaceLimit {
public:
    explicit CScopedAddressSpaceLimit(rlim_t more) {
        getrlimit(RLIMIT_AS, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = AddressSpace() + more;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~CScopedAddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

TEST(X11PresenterTest, AFailedAttachOfTheSharedImageShowsThePictureOverTheConnection) {
    CXvfb server;
    Display* display = server.Connection();
    ASSERT_NE(display, nullptr) << "no Xvfb";
    ASSERT_TRUE(CX11Presenter::SharedMemoryAvailable(display));
    // 3000 x 3000 pixels: a shared image of 36 MB, more than the room left below.
    constexpr int kSide = 3000;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, kSide, kSide, 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    CBitmap surface(kSide, kSide, 32, false, true);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(surface.Row(y));
        for (int x = 0; x < kSide; ++x) {
            row[x] = y < kSide / 2 ? 0x336699 : 0xCC8800;
        }
    }
    {
        CScopedAddressSpaceLimit room(24 << 20);
        CX11Presenter presenter(display, window);
        presenter.Present(surface, {0, 0, kSide, kSide});
        XSync(display, False);
    }
    for (const auto& [x, y, colour] :
         {std::tuple{10, 10, 0x336699ul}, std::tuple{2990, 1499, 0x336699ul},
          std::tuple{1500, 2990, 0xCC8800ul}}) {
        XImage* shown = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(XGetPixel(shown, 0, 0) & 0xFFFFFF, colour) << x << "," << y;
        XDestroyImage(shown);
    }
    XDestroyWindow(display, window);
}
