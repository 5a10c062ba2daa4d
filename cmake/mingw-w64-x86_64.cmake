# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix threads flavour, for
# std::thread). QVR_MINGW_PREFIX names the folder where scripts/build-windows.sh installed the
# libraries it built for Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QVR_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QVR_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QVR_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${QVR_MINGW_HOST}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QVR_MINGW_HOST})
if(DEFINED ENV{QVR_MINGW_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{QVR_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that run without any DLL beside them: the compiler's runtime and the libraries are
# linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Static libraries only, so that nothing links against an import library by chance.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
