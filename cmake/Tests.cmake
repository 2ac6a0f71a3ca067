# One test executable per folder under tests/, run by CTest in shards.

vomo_library(test_support GLOBS ${S}/tests/support/*.cpp
  LINKS platform_foundation platform_net GTest::gtest PkgConfig::HTTPLIB nlohmann_json::nlohmann_json)

# One precompiled header for all test executables, made once in test_support (whose compile flags match
# theirs: same global options, same packages). Tests rely on it for nlohmann/json; without it the ones
# that do not use JSON would compile about a quarter faster (docs/build-and-ci.md).
set(VOMO_TEST_PCH <gtest/gtest.h> <nlohmann/json.hpp> ${VOMO_STD_PCH})
if(TARGET test_support)
  target_compile_definitions(test_support PRIVATE VOMO_FIXTURES_DIR="${S}/tests/fixtures")
  set_property(TARGET test_support PROPERTY PRECOMPILE_HEADERS ${VOMO_TEST_PCH})
endif()

# Each CTest test's bound, for the shards and the journeys alike, and the most tests a shard runs: under the
# sanitizers on a quiet machine a shard of the back end's tests takes 8 seconds on average, and the longest
# shard (32 s, about as long as the longest journey) is mostly one test of 26 s, which smaller shards would
# not shorten.
set(VOMO_TEST_TIMEOUT 300)
set(VOMO_TESTS_PER_SHARD 15)

# vomo_test_folder(DIR TARGET-UNDER-TEST)
function(vomo_test_folder dir under_test)
  vomo_glob(_src ${dir}/*.cpp)
  if(NOT _src OR NOT TARGET ${under_test})
    return()
  endif()
  file(RELATIVE_PATH _rel ${S}/tests ${dir})
  string(REPLACE "/" "_" _name "test_${_rel}")
  add_executable(${_name} ${_src})
  target_link_libraries(${_name} PRIVATE ${under_test} test_support GTest::gtest GTest::gmock GTest::gtest_main
    nlohmann_json::nlohmann_json PkgConfig::HTTPLIB)
  target_compile_definitions(${_name} PRIVATE VOMO_FIXTURES_DIR="${S}/tests/fixtures")
  target_precompile_headers(${_name} REUSE_FROM test_support)
  # The executable's tests run as several CTest tests, shards of at most VOMO_TESTS_PER_SHARD tests, which
  # CTest runs side by side: under the sanitizers the back end's 227 tests took 2 minutes in one run on a
  # quiet machine, and on a loaded one ran past the bound with nothing wrong. GoogleTest deals the tests
  # out round the shards itself (TestShards.cmake), so a suite's slow tests land in different shards and a
  # test or suite added later is run without being named here. The count of tests, read from the
  # executable after each link, stands in for their time, which no build knows: the slow folders are the
  # ones with many tests, and a quick one with many costs a few starts more (0.2 to 0.5 CPU-seconds each
  # under the sanitizers). One CTest test per suite (392) made the sanitizer build's tests take 30% longer
  # on 2 cores and half as long again beside busy processes, and left a slow suite whole; one per test
  # (1,843) would start the executables five times as often again (docs/build-and-ci.md). Until the
  # executable is first built, CTest shows ${_name}_NOT_BUILT, which fails, rather than running nothing.
  set(_shards ${CMAKE_CURRENT_BINARY_DIR}/${_name}_shards.cmake)
  add_custom_command(TARGET ${_name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${_name}> -D NAME=${_name} -D OUT=${_shards}
      -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D TIMEOUT=${VOMO_TEST_TIMEOUT}
      -D PER_SHARD=${VOMO_TESTS_PER_SHARD}
      -P ${PROJECT_SOURCE_DIR}/cmake/TestShards.cmake
    BYPRODUCTS ${_shards}
    VERBATIM)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_name}_include.cmake)
  file(WRITE ${_include}
    "if(EXISTS [==[${_shards}]==])\n"
    "  include([==[${_shards}]==])\n"
    "else()\n"
    "  add_test(${_name}_NOT_BUILT ${_name}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

foreach(layer foundation net ui services render)
  vomo_test_folder(${S}/tests/platform/${layer} platform_${layer})
endforeach()

file(GLOB _app_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${S}/tests/app/*)
foreach(d IN LISTS _app_dirs)
  if(IS_DIRECTORY ${d})
    vomo_test_folder(${d} vomo_app)
  endif()
endforeach()

# The folders of app/ keep their layers: features include each other only for screens, shared folders
# include no feature (docs/architecture.md).
add_test(NAME app_includes COMMAND bash ${S}/scripts/check-app-includes ${S})

vomo_test_folder(${S}/tests/tools/backend vomo_backend_lib)
# The payment notices' tests sign notices as the providers' stand-ins do; the replies' compression is
# undone with zlib and Brotli.
if(TARGET test_tools_backend AND TARGET platform_services)
  target_link_libraries(test_tools_backend PRIVATE platform_services PkgConfig::BROTLI ZLIB::ZLIB)
endif()
vomo_test_folder(${S}/tests/tools/vomo vomo_driver_lib)
# The window's test speaks to the X server itself, as a display sends a window its events.
if(TARGET test_tools_vomo)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  target_link_libraries(test_tools_vomo PRIVATE PkgConfig::X11)
endif()

# The shopper's journeys through the app in the terminal driver, against the sample back end: one CTest
# test per script in tests/tools/vomo ("end-to-end.vomo" is vomo_end_to_end, "shopping.vomo" vomo_shopping).
if(TARGET vomo)
  file(GLOB _vomo_scripts CONFIGURE_DEPENDS ${S}/tests/tools/vomo/*.vomo)
  foreach(script IN LISTS _vomo_scripts)
    get_filename_component(_journey ${script} NAME_WE)
    string(REPLACE "-" "_" _journey ${_journey})
    add_test(NAME vomo_${_journey}
      COMMAND sh ${S}/tests/tools/vomo/end-to-end.sh $<TARGET_FILE:vomo> ${script})
    set_tests_properties(vomo_${_journey} PROPERTIES TIMEOUT ${VOMO_TEST_TIMEOUT})
  endforeach()
endif()

# Every named picture the app asks for has a file in assets/images/ (scripts/check-artwork names the
# missing ones).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME artwork_names COMMAND ${Python3_EXECUTABLE} ${S}/scripts/check-artwork ${S})
# The check itself, on a small tree that names pictures in each way it reads, five of them without artwork.
add_test(NAME artwork_names_planted COMMAND ${Python3_EXECUTABLE} ${S}/scripts/check-artwork
  ${S}/tests/fixtures/artwork)
set_tests_properties(artwork_names_planted PROPERTIES
  PASS_REGULAR_EXPRESSION "缺常量.*缺角标.*缺行图.*缺背景.*缺字面.*check-artwork: 5 problem\\(s\\) among 10 names"
  FAIL_REGULAR_EXPRESSION "不是图|注释里的名字")

include(${PROJECT_SOURCE_DIR}/cmake/Bench.cmake)
