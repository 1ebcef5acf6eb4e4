#pragma once
// Walls and similar structures given as polylines: textured solid bodies standing on the
// terrain, with piers, railings and battered faces as their code asks, and their top heights
// written back into the document's wall-line list for the terrain to close against.

#include "raumblick/scene/segment_bodies.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace raumblick {

// A structure code: bits 0-7 the material character "!".."2", bits 8-15 the wall thickness,
// then the flags below.
inline constexpr uint32_t kStructureRaised = 1u << 16;   // stands 1.5 sizes higher
inline constexpr uint32_t kStructureRailing = 1u << 17;  // a railing along the top
inline constexpr uint32_t kStructureBattered = 1u << 18; // faces lean back by 10 degrees
inline constexpr uint32_t kStructurePiers = 1u << 19;    // piers along the wall

inline constexpr int kStructureMaterials = 18;
// The material of a code: 0..17; characters outside "!".."2" take material 0.
int StructureMaterial(uint32_t code);
// The material's texture file as the scene names it ("models\\mauer.bmp") and its colour.
std::string StructureMaterialFile(int material);
std::array<float, 3> StructureMaterialColour(int material);

// Builds the structure along `count` points (plan x, height, plan y). With wallRecord at 0 or
// more the heights come from that entry of doc.m_structureLines (start height, and the end
// value: a rise or a height above the ground) and the heights found are written back into it
// and the entries after it, as far as the list reaches; a negative value takes the points' own
// heights (-2 also gives a grey railing).
void BuildTexturedStructures(CRaumblickDoc& doc, const LoadOptions& options, const PathPoint* points,
                             int count, uint32_t code, int wallRecord);

// The terrain lines among the wall lines (code 33 or more in their sine field, their point
// count in the cosine field): each run is moved into grid coordinates, given its true
// direction and the grid cell beside each bend, and built as a structure.
void BuildTerrainLineStructures(CRaumblickDoc& doc, const LoadOptions& options);

// The picture of a structure texture read from dataFolder on first use and kept for the rest
// of the run; null when it cannot be read.
const platform::Dib* StructureTexturePicture(const std::filesystem::path& dataFolder, int material);

} // namespace raumblick
