/*
 * Pairs each numeric string id with its wording, one constant for the number and one for the text.
 * Several texts are printf formats, so whoever shows them has to supply arguments in the order and
 * type of the placeholders. As inline constexpr constants they can be included in several source
 * files with no separate definition.
 */
#pragma once
// The model interpreter's texts by string id (cp1252), as the editor shows them.

namespace formwerk::language {

inline constexpr unsigned kIdsTooManyElements2d = 129;
// The 20 is part of the wording and has to be changed by hand together with the limit it names.
inline constexpr const char* kTextTooManyElements2d =
    "The number of 2D elements is transcended.\nOnly the top 20 2D elements will be considered.";
inline constexpr unsigned kIdsDrehenBefore2d = 130;
inline constexpr const char* kTextDrehenBefore2d = "No drehen-command is allowed before any 2D-element!";
inline constexpr unsigned kIdsPreviewTitle = 133;
inline constexpr const char* kTextPreviewTitle = "Formwerk: 3D-view (faces: approx. %i)";
inline constexpr unsigned kIdsPreviewTitleOpen = 134;
// Takes two integers: the face count first, then the number of open 'drehen'.
inline constexpr const char* kTextPreviewTitleOpen =
    "Formwerk: 3D-view (faces: approx. %i; 'drehen' open: %i)";
inline constexpr unsigned kIdsPreviewTitleSplit = 135;
inline constexpr const char* kTextPreviewTitleSplit = "Formwerk: 3D-view (Polygone teilen)";
inline constexpr unsigned kIdsWrongParameters = 32782;
inline constexpr const char* kTextWrongParameters =
    "Number of parameters or parameter is incorrect !\n\nCorrect syntax:\n%s";
inline constexpr unsigned kIdsUnknownStatement = 32783;
inline constexpr const char* kTextUnknownStatement = "Unexisting command!";
inline constexpr unsigned kIdsDidYouMean = 32784;
// Starts with two line breaks, so it can be appended to another message with a blank line between
// them.
inline constexpr const char* kTextDidYouMean = "\n\nDid you perhaps suppose:\n%s";
inline constexpr unsigned kIdsTooManyOwnTextures = 32790;
inline constexpr const char* kTextTooManyOwnTextures = "Maximum number of selfdefined textures is used !";
inline constexpr unsigned kIdsModelNotSaved = 32791;
inline constexpr const char* kTextModelNotSaved =
    "Searching for texture file in the Formwerk file folder. Actual file isn't saved yet. Save file !";
inline constexpr unsigned kIdsTextureFormat = 32792;
inline constexpr const char* kTextTextureFormat =
    "Texture files with faulse format (nescessary: BMP or JPG) !";
inline constexpr unsigned kIdsTextureSize = 32793;
inline constexpr const char* kTextTextureSize =
    "Texture with faulse size or color depth (nescessary: 128 x 128 pixel, color depth 24 Bit) !";
inline constexpr unsigned kIdsTextureMissing = 32794;
inline constexpr const char* kTextTextureMissing =
    "Texture file not found (must be content of the same file folder then Formwerk) !";

} // namespace formwerk::language
