# The Windows launcher's folder, build-windows/launcher: _Start.exe with what
# it needs beside it, in the layout Qt looks for, ready to be laid onto a
# medium's root (the Linux build's medium target copies it from there):
#   _Start.exe
#   Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll
#   libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll   the mingw runtime
#   platforms/qwindows.dll platforms/qoffscreen.dll
#   styles/qwindowsvistastyle.dll                            when Qt has it
# Qt stays in its own DLLs (not linked in statically), so a user can put
# other builds of the LGPL Qt libraries beside _Start.exe (docs/windows.md).
# Included from the top-level CMakeLists.txt; does its work once the whole
# project is read, so it sees the program's target wherever that is made.
if(NOT WIN32)
  return()
endif()

set(TARVEL_WINDOWS_LAUNCHER_OUT ${CMAKE_BINARY_DIR}/launcher)

function(tarvel_windows_launcher)
  if(NOT TARGET _Start)
    message(STATUS "The program _Start.exe is not built here yet: no folder ${TARVEL_WINDOWS_LAUNCHER_OUT}")
    return()
  endif()
  # Qt's DLLs and plugins from the prefix the build found Qt in.
  get_target_property(_core Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT _core)
    get_target_property(_core Qt6::Core IMPORTED_LOCATION)
  endif()
  get_filename_component(_qtbin ${_core} DIRECTORY)
  get_filename_component(_qtprefix ${_qtbin} DIRECTORY)
  set(_plugins ${_qtprefix}/plugins)

  set(_dlls)
  foreach(_m Core Gui Widgets PrintSupport)
    if(NOT EXISTS ${_qtbin}/Qt6${_m}.dll)
      message(FATAL_ERROR "Qt for Windows has no ${_qtbin}/Qt6${_m}.dll: build it with scripts/qt-windows.sh")
    endif()
    list(APPEND _dlls ${_qtbin}/Qt6${_m}.dll)
  endforeach()
  # The mingw runtime, where the compiler itself finds it.
  foreach(_rt libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_rt}
                    OUTPUT_VARIABLE _at OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_at}" OR NOT EXISTS "${_at}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find its runtime ${_rt}")
    endif()
    get_filename_component(_at ${_at} REALPATH)
    list(APPEND _dlls ${_at})
  endforeach()
  set(_platforms)
  foreach(_p qwindows qoffscreen)
    if(NOT EXISTS ${_plugins}/platforms/${_p}.dll)
      message(FATAL_ERROR "Qt for Windows has no platform plugin ${_plugins}/platforms/${_p}.dll")
    endif()
    list(APPEND _platforms ${_plugins}/platforms/${_p}.dll)
  endforeach()
  # The windows look of the widgets on Windows 10 and 11; without it Qt falls
  # back to a plainer built-in style. The launcher reads PNG only, which Qt
  # Gui reads by itself: no image format plugin.
  set(_styles)
  if(EXISTS ${_plugins}/styles/qwindowsvistastyle.dll)
    set(_styles ${_plugins}/styles/qwindowsvistastyle.dll)
  endif()

  # One command per file, each made again only when its source changed. The
  # mingw runtime comes with its debug data, which strip leaves behind (most of
  # libstdc++-6.dll's 23 MB).
  set(_out ${TARVEL_WINDOWS_LAUNCHER_OUT})
  set(_made)
  add_custom_command(OUTPUT ${_out}/_Start.exe
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:_Start> ${_out}/_Start.exe
    DEPENDS _Start VERBATIM)
  list(APPEND _made ${_out}/_Start.exe)
  foreach(_f ${_dlls} ${_platforms} ${_styles})
    get_filename_component(_name ${_f} NAME)
    if(_f IN_LIST _platforms)
      set(_to ${_out}/platforms/${_name})
    elseif(_f IN_LIST _styles)
      set(_to ${_out}/styles/${_name})
    else()
      set(_to ${_out}/${_name})
    endif()
    get_filename_component(_todir ${_to} DIRECTORY)
    if(CMAKE_STRIP AND _name MATCHES "^lib")
      set(_copy ${CMAKE_STRIP} --strip-unneeded -o ${_to} ${_f})
    else()
      set(_copy ${CMAKE_COMMAND} -E copy ${_f} ${_to})
    endif()
    add_custom_command(OUTPUT ${_to}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_todir}
      COMMAND ${_copy}
      DEPENDS ${_f} VERBATIM)
    list(APPEND _made ${_to})
  endforeach()
  add_custom_target(windows_launcher ALL DEPENDS ${_made}
    COMMENT "The launcher's folder ${_out}: _Start.exe, Qt's DLLs and plugins, the mingw runtime")
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvel_windows_launcher)
