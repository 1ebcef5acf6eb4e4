#pragma once
// The plan as a picture file: the pixels the plan view drew, written as a BMP (8 bits with a
// palette, or 24 bits) or as a JPEG of quality 100.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// Whether a picture of width x height pixels can be made and written: both sides at least 1
// and within what the picture files hold, and its pixels within the largest picture buffer.
bool PlanPictureFits(int width, int height);

// Writes the picture given as 0xAARRGGBB words, top row first, `stride` words apart (alpha is
// ignored). Without bits24 a BMP is reduced to an 8-bit palette; a JPEG is always 24 bits.
// Returns "" on success, else the error text (cp1252, naming the file); the old file then stays.
std::string WritePlanPicture(const std::filesystem::path& path, int width, int height,
                             std::span<const uint32_t> pixels, std::size_t stride, bool jpeg, bool bits24);
