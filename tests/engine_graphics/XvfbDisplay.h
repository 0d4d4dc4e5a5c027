// An X server of one's own for suites and benchmarks that need a real display with OpenGL (Mesa
// under Xvfb): started on a free display number, DISPLAY pointing at it while it lives.
#pragma once

#include <string>
#include <sys/types.h>

namespace testing_graphics {

class XvfbDisplay {
public:
    XvfbDisplay(int width = 1920, int height = 1080);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool isRunning() const { return m_pid > 0; }
    // Why it is not running.
    const std::string& error() const { return m_error; }

private:
    pid_t m_pid = -1;
    std::string m_error;
    std::string m_previousDisplay;
    bool m_hadDisplay = false;
};

}  // namespace testing_graphics
