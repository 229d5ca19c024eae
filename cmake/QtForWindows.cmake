# Where Qt 6 for Windows comes from, for the window program: one variable,
# LEXARET_QT_WINDOWS. It names either
#   - a .tar.xz of a Qt install (by default the one shipped beside this
#     project for cross builds on Debian), checked against the SHA256SUMS
#     beside it and unpacked into the build tree (never the source tree), or
#   - the folder of an installed Qt for Windows (Qt's own installer, vcpkg,
#     MSYS2...), used as it is.
set(LEXARET_QT_WINDOWS "${PROJECT_SOURCE_DIR}/../shared/qt6-mingw/qt6.4.2-mingw-w64-x86_64.tar.xz"
    CACHE PATH "Qt 6 for Windows: a .tar.xz to unpack into the build tree, or an installed Qt's folder")

if(LEXARET_QT_WINDOWS MATCHES "\\.tar\\.xz$")
  if(NOT EXISTS "${LEXARET_QT_WINDOWS}")
    message(FATAL_ERROR "Qt for Windows not found: ${LEXARET_QT_WINDOWS} (set LEXARET_QT_WINDOWS)")
  endif()
  get_filename_component(archive_dir "${LEXARET_QT_WINDOWS}" DIRECTORY)
  get_filename_component(archive_name "${LEXARET_QT_WINDOWS}" NAME)
  file(SHA256 "${LEXARET_QT_WINDOWS}" actual)
  file(STRINGS "${archive_dir}/SHA256SUMS" sums REGEX "  ${archive_name}$")
  string(REGEX MATCH "^[0-9a-f]+" expected "${sums}")
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${archive_name}: checksum ${actual} is not the ${expected} of SHA256SUMS")
  endif()
  set(LEXARET_QT_WINDOWS_ROOT "${CMAKE_BINARY_DIR}/qt6-windows/qt6-mingw")
  if(NOT EXISTS "${CMAKE_BINARY_DIR}/qt6-windows/${actual}.unpacked")
    file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/qt6-windows")
    file(ARCHIVE_EXTRACT INPUT "${LEXARET_QT_WINDOWS}" DESTINATION "${CMAKE_BINARY_DIR}/qt6-windows")
    file(TOUCH "${CMAKE_BINARY_DIR}/qt6-windows/${actual}.unpacked")
  endif()
else()
  set(LEXARET_QT_WINDOWS_ROOT "${LEXARET_QT_WINDOWS}")
endif()

list(APPEND CMAKE_PREFIX_PATH "${LEXARET_QT_WINDOWS_ROOT}")
list(APPEND CMAKE_FIND_ROOT_PATH "${LEXARET_QT_WINDOWS_ROOT}")
if(CMAKE_CROSSCOMPILING)
  # moc, uic and rcc run here: Debian's own, of the same Qt version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()

# The folders of the C++ runtime DLLs that Qt's DLLs need (our own programs
# link it statically): for running under wine and for the package.
set(LEXARET_MINGW_RUNTIME_DLLS "")
set(LEXARET_MINGW_RUNTIME_DIRS "")
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(path "${path}" REALPATH)
  if(EXISTS "${path}")
    list(APPEND LEXARET_MINGW_RUNTIME_DLLS "${path}")
    get_filename_component(dir "${path}" DIRECTORY)
    list(APPEND LEXARET_MINGW_RUNTIME_DIRS "${dir}")
  endif()
endforeach()
list(REMOVE_DUPLICATES LEXARET_MINGW_RUNTIME_DIRS)
