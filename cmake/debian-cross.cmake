# Linux programs built with one of Debian's cross compilers
# (g++-<triplet>, for instance g++-aarch64-linux-gnu) and run against its
# sysroot, /usr/<triplet>.  The preset names the target:
#
#   CROSS_TRIPLET  the GNU triplet, for instance aarch64-linux-gnu
#   CROSS_QEMU     the qemu-user program that runs it (Debian: qemu-user),
#                  for instance aarch64; empty where this machine runs the
#                  target's code itself (i686 on x86-64)
if(NOT CROSS_TRIPLET)
  message(FATAL_ERROR "CROSS_TRIPLET names no target: use one of the linux-* presets")
endif()
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")

# The compiler checks configure projects of their own; they must see the
# same target.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET CROSS_QEMU)

set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)

set(sysroot /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH ${sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

if(CROSS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${CROSS_QEMU} -L ${sysroot})
else()
  # Run natively, but through the sysroot's own loader and C library, so
  # that the host needs no libraries of the target's.
  file(GLOB loader ${sysroot}/lib/ld-linux*.so.*)
  if(NOT loader)
    message(FATAL_ERROR "${sysroot} has no loader: is g++-${CROSS_TRIPLET} installed?")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${loader} --library-path ${sysroot}/lib)
endif()
