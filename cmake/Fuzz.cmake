# libFuzzer targets (clang only), built when VOMO_FUZZ is ON: scripts/fuzz configures build-fuzz that way
# and runs each target for a bounded number of runs.
#
# vomo_fuzzer(NAME SOURCES files... LINKS targets...) makes exe fuzz_<NAME> from fuzz/<NAME>.cpp and the
# listed sources (compiled into the fuzzer itself, so they get its coverage instrumentation). The listed
# sources are compiled as one unity source, as the Release and sanitizer builds compile each target: one by
# one, the back end's took more compile time than every other fuzzer with its libraries. The fuzzer's own
# source stays apart, so that its file-local names never meet theirs.
option(VOMO_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang)" OFF)

function(vomo_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  if(NOT VOMO_FUZZ)
    return()
  endif()
  list(TRANSFORM A_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/)
  add_executable(fuzz_${name} ${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp ${A_SOURCES})
  set_target_properties(fuzz_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/fuzz/${name}.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LINKS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

# The sample back end's request numbers: pages, page sizes, quantities and places of every route that reads
# them, sent to a back end in the fuzzer's own process. Its sources are compiled in for their coverage. First
# of the fuzzers: its unity source is the fuzz build's longest step, and ninja starts the steps that are
# ready in the order of the build file.
file(GLOB _vomo_fuzz_backend_sources RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/tools/backend/*.cpp)
list(REMOVE_ITEM _vomo_fuzz_backend_sources tools/backend/main.cpp)
vomo_fuzzer(BackendNumbersFuzzer
  SOURCES ${_vomo_fuzz_backend_sources}
  LINKS platform_foundation PkgConfig::HTTPLIB PkgConfig::SQLITE3 ZLIB::ZLIB PkgConfig::FREETYPE
    PkgConfig::MICROHTTPD PkgConfig::BROTLI)
if(TARGET fuzz_BackendNumbersFuzzer)
  target_compile_definitions(fuzz_BackendNumbersFuzzer PRIVATE
    VOMO_BACKEND_SEED_FOLDER="${PROJECT_SOURCE_DIR}/tools/backend/seed")
endif()

# What the network and the disk hand the networking layer: Set-Cookie values, cookie archives, reply bodies
# and their charsets, image bytes, addresses.
vomo_fuzzer(NetworkInputFuzzer
  SOURCES platform/net/Cookie.cpp platform/net/CookieStore.cpp platform/net/CookieArchive.cpp
    platform/net/TextDecoding.cpp platform/net/WebImage.cpp platform/net/UrlSyntax.cpp platform/net/UrlError.cpp
    platform/net/FormEncoding.cpp
  LINKS platform_foundation CURL::libcurl nlohmann_json::nlohmann_json)

# The reply pipeline: unwrap, parse, the envelope readings, through nlohmann's tree and through the faster
# parser's document (compared).
vomo_fuzzer(ReplyPipelineFuzzer
  SOURCES app/Network/ReplyDecoder.cpp platform/foundation/JsonView.cpp platform/foundation/JsonDocument.cpp
    platform/foundation/Values.cpp
  LINKS platform_foundation nlohmann_json::nlohmann_json simdjson::simdjson)

# Stored data and reply values: archives, number, boolean and price readings, Base64.
vomo_fuzzer(StoredDataFuzzer
  SOURCES platform/foundation/Values.cpp platform/foundation/Text.cpp platform/foundation/NumberText.cpp
    platform/foundation/Base64.cpp platform/foundation/KeyedArchiver.cpp platform/foundation/KeyedUnarchiver.cpp
  LINKS platform_foundation nlohmann_json::nlohmann_json)

# Request values: whatever is typed, the query keeps its parameters and the values read back exactly.
vomo_fuzzer(RequestEncodingFuzzer
  SOURCES app/Network/RequestEncoder.cpp
  LINKS platform_foundation nlohmann_json::nlohmann_json)

# Outside input of the platform services: web pages, addresses handed over by outside apps, places files.
vomo_fuzzer(ServicesInputFuzzer
  SOURCES platform/ui/HtmlPage.cpp platform/services/AppUrl.cpp
  LINKS platform_services platform_ui platform_net platform_foundation nlohmann_json::nlohmann_json)
