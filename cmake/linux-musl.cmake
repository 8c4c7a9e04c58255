# x86-64 Linux programs on musl instead of glibc (Debian: musl-tools).
# musl comes with a C compiler wrapper only.  The wrapper is the host's GCC
# with musl's headers, start files and libraries in place of glibc's; it
# also leaves out the C++ standard library's headers and libstdc++, which
# the program, written against the C headers alone, does not use.  The
# programs run on this machine, so nothing here says it is another system.
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER musl-gcc)
