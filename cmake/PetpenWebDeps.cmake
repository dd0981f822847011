# What the browser build uses instead of the machine's libraries. scripts/build-web stages the
# sources and passes their folders:
#   PETPEN_PUGIXML_SOURCE  a pugixml source tree (src/pugixml.cpp), compiled here with emcc
#   PETPEN_STB_INCLUDE     a folder holding stb/ (the machine's header-only stb, linked in)
# The desktop backend, tests, benchmarks and tools are native only.
set(PETPEN_DESKTOP OFF CACHE BOOL "" FORCE)
set(PETPEN_TESTS OFF CACHE BOOL "" FORCE)
set(PETPEN_BENCH OFF CACHE BOOL "" FORCE)

if(NOT EXISTS "${PETPEN_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "PETPEN_PUGIXML_SOURCE must name a pugixml source tree (scripts/build-web stages one)")
endif()
if(NOT EXISTS "${PETPEN_STB_INCLUDE}/stb/stb_truetype.h")
  message(FATAL_ERROR "PETPEN_STB_INCLUDE must name a folder that holds stb/ (scripts/build-web stages one)")
endif()

# Nothing of ours starts a thread on the web; an empty target keeps the native link lines.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(petpen_pugixml STATIC "${PETPEN_PUGIXML_SOURCE}/src/pugixml.cpp")
target_include_directories(petpen_pugixml SYSTEM PUBLIC "${PETPEN_PUGIXML_SOURCE}/src")
add_library(PkgConfig::PUGIXML ALIAS petpen_pugixml)

include_directories(SYSTEM "${PETPEN_STB_INCLUDE}")
# emscripten 3.1.6's libc++ predates <coroutine>.
if(NOT EXISTS "${EMSCRIPTEN_SYSROOT}/include/c++/v1/coroutine")
  include_directories(SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
  # clang 14 then finds the coroutine types under std::experimental and says so.
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()
set(STB_INCLUDE_DIR "${PETPEN_STB_INCLUDE}")
