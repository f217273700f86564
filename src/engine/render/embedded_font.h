// The interface fonts, built into the binary at build time (see cmake/EmbedFile.cmake): the body
// font (DejaVu Sans) and the titles' display face (Leckerli One), from the files the build's
// font settings name (src/CMakeLists.txt).
#pragma once

#include <cstddef>

extern const unsigned char embedded_font_bytes[];
extern const std::size_t embedded_font_bytes_size;
extern const unsigned char embedded_display_font_bytes[];
extern const std::size_t embedded_display_font_bytes_size;
