find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
# Replies are parsed with simdjson where it takes them (platform/foundation/JsonDocument); only that source
# and the value view include its header.
find_package(simdjson REQUIRED)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# The sample back end listens with libmicrohttpd (an event loop that holds every connection without a thread
# of its own) and compresses its replies with zlib and Brotli itself; the tests, the fuzzer and the load
# bench talk to it, and the tests' own servers answer, with cpp-httplib.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# 0.9.74 or later: the listener hands each reply body over without a copy, freed by the library through
# MHD_create_response_from_buffer_with_free_callback_cls, which first came with 0.9.74 (the rest of what it
# calls, enum MHD_Result included, is in 0.9.71). Asked for here so an older one fails at configuring.
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd>=0.9.74)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec)
# The renderer (platform/render) draws with Cairo and Pango and decodes JPEG with libjpeg; the driver's
# window uses SDL2. Only the renderer's sources and the driver's window source include their headers.
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
# The app's own artwork (assets/images/) is SVG, drawn by librsvg; only the renderer's sources use it.
pkg_check_modules(LIBRSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The sample back end draws its goods and banner pictures' names with FreeType and packs them with zlib.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(ZLIB REQUIRED)
