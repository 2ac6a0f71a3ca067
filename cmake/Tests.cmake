# One test executable per folder under tests/, one CTest test per executable.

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
  add_test(NAME ${_name} COMMAND ${_name})
  set_tests_properties(${_name} PROPERTIES TIMEOUT 300 ENVIRONMENT "VOMO_TEST=1")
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
    set_tests_properties(vomo_${_journey} PROPERTIES TIMEOUT 300)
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
