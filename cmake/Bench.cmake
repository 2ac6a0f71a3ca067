# Google Benchmark programs: bench/<Name>.cpp -> exe bench_<Name>, built with everything else; `scripts/bench`
# builds them in Release and prints their figures as one table, CI runs them once as a smoke test. Each
# links the app, the renderer, the terminal driver, the test helpers (in-process server), libcurl and
# bench/support (the table of figures, the reply pages). simdjson and RapidJSON only stand beside nlohmann
# in the parse figures. CI's sanitizer build leaves the programs out (-DVOMO_BENCH=OFF): they run from
# Release only.
option(VOMO_BENCH "Build the benchmark programs of bench/" ON)
find_package(benchmark QUIET)
find_package(simdjson QUIET)
find_package(RapidJSON QUIET)
file(GLOB _benches CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
file(GLOB _bench_support CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/support/*.cpp)
if(VOMO_BENCH AND benchmark_FOUND AND TARGET vomo_app AND TARGET test_support)
  add_library(bench_support STATIC ${_bench_support})
  target_include_directories(bench_support PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_support PUBLIC benchmark::benchmark nlohmann_json::nlohmann_json)
  # AppWalk launches the app as the terminal driver does.
  if(TARGET vomo_driver_lib)
    target_link_libraries(bench_support PUBLIC vomo_driver_lib vomo_app)
  endif()
  foreach(src IN LISTS _benches)
    get_filename_component(_name ${src} NAME_WE)
    add_executable(bench_${_name} ${src})
    target_link_libraries(bench_${_name} PRIVATE vomo_app test_support bench_support benchmark::benchmark
      CURL::libcurl nlohmann_json::nlohmann_json)
    if(TARGET platform_render)
      target_link_libraries(bench_${_name} PRIVATE platform_render)
    endif()
    if(TARGET vomo_driver_lib)
      target_link_libraries(bench_${_name} PRIVATE vomo_driver_lib)
    endif()
    if(TARGET simdjson::simdjson)
      target_link_libraries(bench_${_name} PRIVATE simdjson::simdjson)
      target_compile_definitions(bench_${_name} PRIVATE VOMO_BENCH_SIMDJSON)
    endif()
    if(RapidJSON_FOUND)
      target_compile_definitions(bench_${_name} PRIVATE VOMO_BENCH_RAPIDJSON)
    endif()
  endforeach()
endif()

# The sample back end under load (bench/load): a program of its own, not a Google Benchmark, as each of its
# runs takes tens of seconds; docs/performance.md says how to run it. CTest runs it for a second as a smoke
# test: it fails when a request fails, and judges no figure.
if(VOMO_BENCH AND TARGET vomo_backend_lib AND EXISTS ${PROJECT_SOURCE_DIR}/bench/load/BackendLoad.cpp)
  add_executable(backend_load ${PROJECT_SOURCE_DIR}/bench/load/BackendLoad.cpp)
  target_link_libraries(backend_load PRIVATE vomo_backend_lib PkgConfig::HTTPLIB)
  add_test(NAME backend_load_smoke COMMAND backend_load --clients 4 --seconds 1)
endif()
