# Every outside library comes from a Debian package that scripts/setup.sh installs.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
if(RUSHLINE_BENCH OR RUSHLINE_TESTS)
  find_package(benchmark QUIET)
endif()
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Window, input and sound (SDL2, SDL2_mixer), and the GL renderer (OpenGL 3.3 core through GLEW).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(GLEW REQUIRED)
# PNG reading and writing for textures and screenshots (the packaged stb_image, stb_image_write).
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Web requests (libcurl, OpenSSL flavour; certificates verified).
find_package(CURL REQUIRED)
# Text: glyphs rasterised by FreeType, runs shaped by HarfBuzz (engine/text).
find_package(Freetype REQUIRED)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
# Promotion videos: pictures read and decoded by FFmpeg's libraries (engine/platform).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
