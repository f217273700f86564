// The interface font (DejaVu Sans), built into the binary at build time from the file named by
// the SCARNFOLD_FONT_FILE CMake setting (see cmake/EmbedFile.cmake).
#pragma once

#include <cstddef>

extern const unsigned char scarnfold_embedded_font[];
extern const std::size_t scarnfold_embedded_font_size;
