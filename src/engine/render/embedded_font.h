// The interface fonts, built into the binary at build time (see cmake/EmbedFile.cmake): the body
// font (DejaVu Sans) from the file named by the SCARNFOLD_FONT_FILE CMake setting, and the
// titles' display face (Leckerli One) from SCARNFOLD_DISPLAY_FONT_FILE.
#pragma once

#include <cstddef>

extern const unsigned char scarnfold_embedded_font[];
extern const std::size_t scarnfold_embedded_font_size;
extern const unsigned char scarnfold_embedded_display_font[];
extern const std::size_t scarnfold_embedded_display_font_size;
