# Every library the project links comes from a Debian package installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest)
find_package(benchmark)
# Sound: the SDL audio device, MP3 decoding and the spectrum's FFT; stb_vorbis is a
# header whose implementation one source file of engine/audio compiles.
if(NOT TARGET PkgConfig::SDL2)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
endif()
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
find_path(STB_INCLUDE_DIR stb_vorbis.h PATH_SUFFIXES stb REQUIRED)
# Drawing (engine/render): GL ES 3.0 linked directly, the context made by SDL.
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
# Codecs and HTTP (engine/io, engine/net).
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(CURL REQUIRED)
# The loopback server of the HTTP tests.
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
# 2D physics (engine/physics).
find_package(box2d REQUIRED)
# Text (engine/ui): glyph outlines rasterised by FreeType.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Polygon clipping (game/core outline colliders): unions and cuts of traced outlines.
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)
