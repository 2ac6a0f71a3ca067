# Google Benchmark programs: bench/<Name>.cpp -> exe bench_<Name>, built with everything else (CI builds them
# and does not run them). Each links the app, the renderer, the test helpers (in-process server) and libcurl.
find_package(benchmark QUIET)
file(GLOB _benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
if(benchmark_FOUND AND TARGET vomo_app AND TARGET test_support)
  foreach(src IN LISTS _benches)
    get_filename_component(_name ${src} NAME_WE)
    add_executable(bench_${_name} ${src})
    target_link_libraries(bench_${_name} PRIVATE vomo_app test_support benchmark::benchmark CURL::libcurl
      nlohmann_json::nlohmann_json)
    if(TARGET platform_render)
      target_link_libraries(bench_${_name} PRIVATE platform_render)
    endif()
  endforeach()
endif()
