# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads variant, which has
# std::thread). The libraries come from the folder tools/windows-dependencias fills: pass it as
# MARVESSA_WINDOWS_PREFIXO (cache entry or environment variable).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(MINGW_TRIPLA x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLA}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLA}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLA}-windres)

if(NOT MARVESSA_WINDOWS_PREFIXO AND DEFINED ENV{MARVESSA_WINDOWS_PREFIXO})
  set(MARVESSA_WINDOWS_PREFIXO "$ENV{MARVESSA_WINDOWS_PREFIXO}")
endif()
# try_compile projects read the toolchain again: hand the folder down to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MARVESSA_WINDOWS_PREFIXO)

# Our libraries first, then the MinGW system folder (zlib). Libraries only from there: never a
# Linux .so. Header-only packages (nlohmann::json, utfcpp) are the build machine's own.
set(CMAKE_FIND_ROOT_PATH ${MARVESSA_WINDOWS_PREFIXO} /usr/${MINGW_TRIPLA})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# pkg-config reads only our folder's .pc files (libvips, its C++ binding, lcms2).
if(MARVESSA_WINDOWS_PREFIXO)
  set(ENV{PKG_CONFIG_LIBDIR} "${MARVESSA_WINDOWS_PREFIXO}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Tests and discovery run the .exe files through Wine (64-bit loader, throwaway prefix set by the
# caller).
find_program(MARVESSA_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT MARVESSA_WINE64)
  find_program(MARVESSA_WINE64 NAMES wine64 wine)
endif()
if(MARVESSA_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MARVESSA_WINE64})
endif()

# utfcpp's package file lives in the build machine's multiarch folder, which a cross build does
# not search.
file(GLOB _utf8cpp_pasta /usr/lib/*-linux-gnu/cmake/utf8cpp)
if(_utf8cpp_pasta AND NOT utf8cpp_DIR)
  list(GET _utf8cpp_pasta 0 _utf8cpp_pasta)
  set(utf8cpp_DIR ${_utf8cpp_pasta})
endif()

# -O2 as the Linux build (RelWithDebInfo): GCC 12 at -O3 reports false -Wrestrict overlaps inside
# std::string, which -Werror turns into failures. Set in the cache, not as the _INIT defaults: the
# compiler's own module appends -O3 to those.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
