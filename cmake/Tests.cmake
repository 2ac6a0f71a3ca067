# One test executable per folder under tests/, one CTest test per executable.

vomo_library(test_support GLOBS ${S}/tests/support/*.cpp
  LINKS platform_foundation GTest::gtest PkgConfig::HTTPLIB nlohmann_json::nlohmann_json)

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
  target_precompile_headers(${_name} PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <string> <vector> <functional>)
  add_test(NAME ${_name} COMMAND ${_name})
  set_tests_properties(${_name} PROPERTIES TIMEOUT 300 ENVIRONMENT "VOMO_TEST=1")
endfunction()

foreach(layer foundation net ui services)
  vomo_test_folder(${S}/tests/platform/${layer} platform_${layer})
endforeach()

file(GLOB _app_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${S}/tests/app/*)
foreach(d IN LISTS _app_dirs)
  if(IS_DIRECTORY ${d})
    vomo_test_folder(${d} vomo_app)
  endif()
endforeach()

vomo_test_folder(${S}/tests/tools/backend vomo_backend_lib)
vomo_test_folder(${S}/tests/tools/vomo vomo_driver_lib)

# The shopper's walk through the app in the terminal driver, against the sample back end.
if(TARGET vomo)
  add_test(NAME vomo_end_to_end
    COMMAND sh ${S}/tests/tools/vomo/end-to-end.sh $<TARGET_FILE:vomo> ${S}/tests/tools/vomo/end-to-end.vomo)
  set_tests_properties(vomo_end_to_end PROPERTIES TIMEOUT 300)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/Bench.cmake)
