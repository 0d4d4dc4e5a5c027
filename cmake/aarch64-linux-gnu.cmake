# Cross-building for 64-bit ARM Linux (the set-top boxes' cores) with Debian's cross compiler and
# the target's libraries installed through multiarch (/usr/lib/aarch64-linux-gnu). Programs and
# tests run under user-mode emulation on the build machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# No fused multiply-adds: GCC would fuse a * b + c wherever AArch64 can, which baseline x86-64
# cannot, and the last bit of a position or a scale would differ between the two builds (up to 20
# levels at the edges of a celebration's closing frame). Without them the game's own arithmetic
# gives the same results on both, so its pictures, animations and replays agree.
set(CMAKE_C_FLAGS_INIT -ffp-contract=off)
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)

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
