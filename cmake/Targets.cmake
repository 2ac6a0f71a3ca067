# Every target is made from a glob of its folder, so that adding a file is all it takes to build it.
# A folder with no sources makes no target; dependents link only what exists.

function(vomo_glob out)
  file(GLOB _files CONFIGURE_DEPENDS ${ARGN})
  list(FILTER _files EXCLUDE REGEX ".*/main\\.cpp$")
  set(${out} ${_files} PARENT_SCOPE)
endfunction()

# vomo_library(NAME GLOB... LINKS deps... [PRIVATE_LINKS deps...])
# PRIVATE_LINKS are linked into dependents but give them none of their compile flags (Cairo's, SDL2's), so
# the shared precompiled headers stay valid for them.
function(vomo_library name)
  cmake_parse_arguments(A "" "" "GLOBS;LINKS;PRIVATE_LINKS" ${ARGN})
  vomo_glob(_src ${A_GLOBS})
  if(NOT _src)
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(VOMO_LIBRARY_PCH)
    target_precompile_headers(${name} PRIVATE ${VOMO_STD_PCH})
  endif()
  foreach(dep IN LISTS A_LINKS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  foreach(dep IN LISTS A_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${dep})
  endforeach()
endfunction()

set(S ${PROJECT_SOURCE_DIR})

# The standard headers nearly every source includes. Kept small on purpose: a source pays for loading the
# whole precompiled header, and nlohmann/json in it made the sources that do not use JSON slower than
# parsing JSON where it is used (docs/build-and-ci.md).
set(VOMO_STD_PCH <string> <string_view> <vector> <functional> <memory> <optional> <map> <utility> <cstdint>)

vomo_library(platform_foundation GLOBS ${S}/platform/foundation/*.cpp
  LINKS OpenSSL::Crypto Threads::Threads nlohmann_json::nlohmann_json PRIVATE_LINKS simdjson::simdjson)
vomo_library(platform_net GLOBS ${S}/platform/net/*.cpp
  LINKS platform_foundation CURL::libcurl)
vomo_library(platform_ui GLOBS ${S}/platform/ui/*.cpp
  LINKS platform_foundation platform_net)
vomo_library(platform_services GLOBS ${S}/platform/services/*.cpp
  LINKS platform_ui platform_net platform_foundation PkgConfig::QRENCODE)
# The renderer: only the driver, its tests and the benchmarks link it (nothing else needs Cairo).
vomo_library(platform_render GLOBS ${S}/platform/render/*.cpp
  LINKS platform_services platform_ui platform_net platform_foundation
  PRIVATE_LINKS PkgConfig::PANGOCAIRO PkgConfig::LIBJPEG PkgConfig::LIBRSVG)
vomo_library(vomo_app GLOBS ${S}/app/*/*.cpp
  LINKS platform_services platform_ui platform_net platform_foundation)
vomo_library(vomo_backend_lib GLOBS ${S}/tools/backend/*.cpp
  LINKS platform_foundation PkgConfig::SQLITE3 ZLIB::ZLIB
  PRIVATE_LINKS PkgConfig::FREETYPE PkgConfig::MICROHTTPD PkgConfig::BROTLI)
vomo_library(vomo_driver_lib GLOBS ${S}/tools/vomo/*.cpp
  LINKS vomo_app vomo_backend_lib platform_render PRIVATE_LINKS PkgConfig::SDL2)

if(TARGET platform_render)
  target_compile_definitions(platform_render PRIVATE VOMO_ARTWORK_FOLDER="${S}/assets/images")
endif()
if(TARGET vomo_backend_lib)
  target_compile_definitions(vomo_backend_lib PRIVATE VOMO_BACKEND_SEED_FOLDER="${S}/tools/backend/seed")
endif()
# It reads the kernel's own TCP structure, whose header clashes with the C library's that the listener
# includes: it is compiled on its own in a unity build (the fuzzers' too).
set_source_files_properties(${S}/tools/backend/TcpProgress.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
if(TARGET vomo_driver_lib)
  target_compile_definitions(vomo_driver_lib PRIVATE VOMO_DRIVER_PLACES_FILE="${S}/tools/vomo/places.json")
endif()
if(EXISTS ${S}/tools/backend/main.cpp AND TARGET vomo_backend_lib)
  add_executable(vomo-backend ${S}/tools/backend/main.cpp)
  target_link_libraries(vomo-backend PRIVATE vomo_backend_lib)
endif()
if(EXISTS ${S}/app/main.cpp AND TARGET vomo_app)
  add_executable(app ${S}/app/main.cpp)
  target_link_libraries(app PRIVATE vomo_app)
endif()
if(EXISTS ${S}/tools/vomo/main.cpp AND TARGET vomo_driver_lib)
  add_executable(vomo ${S}/tools/vomo/main.cpp)
  target_link_libraries(vomo PRIVATE vomo_driver_lib)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/Fuzz.cmake)
