# Lays the Windows launcher's folder (_Start.exe, Qt's DLLs and plugins, the
# mingw runtime) onto the roots of the media, or takes it off them again when
# the folder is gone. Run at build time by the medium target:
#   cmake -DFROM=<launcher folder> -DMEDIA=<medium|...> -DSTAMP=<file> -P LayWindowsLauncher.cmake
# STAMP lists what was laid, one relative path a line; it is rewritten only
# when that list changes, so what depends on it (autorun.inf's open line) is
# made again exactly when _Start.exe comes or goes.
# The files go on the medium without run bits: they are no Linux programs.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" MEDIA "${MEDIA}")
set(_old "")
if(EXISTS ${STAMP})
  file(STRINGS ${STAMP} _old)
endif()
set(_new "")
if(EXISTS ${FROM}/_Start.exe)
  file(GLOB_RECURSE _new RELATIVE ${FROM} ${FROM}/*)
  list(SORT _new)
endif()
foreach(_medium ${MEDIA})
  foreach(_f ${_old})
    if(NOT _f IN_LIST _new)
      file(REMOVE ${_medium}/${_f})
      # and its folder (platforms/, styles/) once nothing is left in it
      get_filename_component(_dir ${_medium}/${_f} DIRECTORY)
      file(GLOB _left ${_dir}/*)
      if(NOT _dir STREQUAL _medium AND NOT _left)
        file(REMOVE_RECURSE ${_dir})
      endif()
    endif()
  endforeach()
  if(_new)
    file(COPY ${FROM}/ DESTINATION ${_medium}
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
list(JOIN _new "\n" _text)
if(NOT EXISTS ${STAMP} OR NOT _old STREQUAL _new)
  file(WRITE ${STAMP} "${_text}\n")
endif()
