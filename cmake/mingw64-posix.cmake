# 64-bit Windows with Debian's mingw-w64 compilers, posix thread model (the
# win32 one has no std::thread). Qt for Windows comes from
# scripts/qt-windows.sh: give its prefix as TARVEL_QT_PREFIX (or in
# CMAKE_PREFIX_PATH); Qt's own tools (moc, uic, rcc) are the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER /usr/bin/x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/x86_64-w64-mingw32-windres)

set(TARVEL_QT_PREFIX "" CACHE PATH "Qt for Windows (scripts/qt-windows.sh --print-prefix)")
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TARVEL_QT_PREFIX})
if(TARVEL_QT_PREFIX)
  list(APPEND CMAKE_PREFIX_PATH ${TARVEL_QT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
