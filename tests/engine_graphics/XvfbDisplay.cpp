#include "XvfbDisplay.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_graphics {
namespace {

// Limits each wait for a byte, not the whole start.
constexpr int kStartMilliseconds = 10000;

// Mesa's drivers and the D-Bus client keep a few small allocations until exit. Held loaded, they
// keep their names in leak reports, so the suppressions below can name them. SDL also loads GL,
// the X extensions and udev (for game pads) itself and unloads them at its end; held here, what
// they keep stays reachable or named instead of turning into a leak "from an unknown module".
void keepDriversLoaded() {
    for (const char* library :
         {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libdbus-1.so.3", "libGL.so.1",
          "libGLX.so.0", "libGLdispatch.so.0", "libX11.so.6", "libX11-xcb.so.1", "libXext.so.6", "libXrandr.so.2",
          "libXi.so.6", "libXcursor.so.1", "libXinerama.so.1", "libXss.so.1", "libXxf86vm.so.1", "libXfixes.so.3",
          "libxkbcommon.so.0", "libudev.so.1"}) {
        dlopen(library, RTLD_NOW | RTLD_NODELETE);
    }
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libdbus-1.so\nleak:libLLVM\nleak:libudev.so\n";
}

XvfbDisplay::XvfbDisplay(int width, int height) {
    keepDriversLoaded();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        m_error = "no pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The child inherits the pipe's write end under the same number, so it can be passed as an
    // argument.
    const std::string displayFd = std::to_string(pipeEnds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "+extension",
               "GLX", static_cast<char*>(nullptr));
        // Reached only if execlp fails; the parent reads 127 as "not installed".
        _exit(127);
    }
    // With the parent's copy closed, a child that dies ends the pipe, and the read below stops at
    // once instead of waiting out the limit.
    close(pipeEnds[1]);
    if (pid < 0) {
        close(pipeEnds[0]);
        m_error = "cannot start Xvfb";
        return;
    }
    std::string number;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    char c = 0;
    // Reads up to the line break: "99" and a newline give DISPLAY ":99".
    while (poll(&wait, 1, kStartMilliseconds) == 1 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        m_error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed (scripts/deps installs it)"
                                                                  : "Xvfb did not start";
        return;
    }
    m_pid = pid;
    if (const char* display = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_previousDisplay = display;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    if (m_hadDisplay) {
        setenv("DISPLAY", m_previousDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace testing_graphics
