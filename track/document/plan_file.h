#pragma once
// Version tags and format choices of plan files; the file itself is written and read by
// CTrackDoc::Serialize.

#include <string_view>

// Byte-string comparison of version tags ("A.0" and "B.0" sort above "9.0").
bool VersionTagBelow(std::string_view tag, std::string_view text);
// "E.0", "B.0", "A.0", "9.0", "7.1", "7.0" or "6.1" for the file version codes 140, 110, 100,
// 90, 80, 70 and 61.
const char* VersionTagOf(int fileVersion);
bool IsKnownFileVersion(int fileVersion);
// The file version code of the Save As dialog's filter index (1-based); *h02l tells the
// "H0 2L" variants.
int FileVersionOfFilterIndex(int filterIndex, bool* h02l);
// Asks whether to go on with an older format (message 87); the current format needs no answer.
bool ConfirmOlderFormat(int fileVersion);
