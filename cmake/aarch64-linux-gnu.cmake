# Cross-building for 64-bit ARM Linux (the set-top boxes' cores) with Debian's cross compiler and
# the target's libraries installed through multiarch (/usr/lib/aarch64-linux-gnu). Programs and
# tests run under user-mode emulation on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Only the target's .pc files: the build machine's would hand out its own libraries.
set(PKG_CONFIG_EXECUTABLE pkg-config)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# ctest runs the test binaries through this. The programs find the multiarch loader and libraries
# where a box keeps them (/lib/ld-linux-aarch64.so.1, /usr/lib/aarch64-linux-gnu); no -L prefix:
# /usr/aarch64-linux-gnu holds the cross compiler's older C library, which, mixed with the
# multiarch libraries, hangs the first thread a program starts.
find_program(LANTERNA_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LANTERNA_QEMU_AARCH64})
