#pragma once
// The element list of a plan file and the block of the plan's own and generated symbol
// definitions with its trailer.

#include "platform/base/archive.h"

#include <list>
#include <memory>
#include <stdexcept>
#include <vector>

class CGleis;
class CTrackDoc;

// Thrown when loading stops after the user has already been told why.
class PlanLoadReported : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class tag of element records ("CGleis", schema 5) and the registry that reads them.
const platform::ArchiveClass& GleisArchiveClass();
const platform::ArchiveClassRegistry& PlanClassRegistry();

// A label angle as the records hold it: thousandths of a radian above -2 pi, cut to whole
// thousandths. The angle read from a word is written back as that word (the cut alone would put
// many a read angle one thousandth lower, a little more with every save).
uint16_t TextAngleWord(float angle);
float TextAngleOfWord(uint16_t word);

// Record version byte base of a file version code: 61 -> 10, 70 -> 50, 80/90 -> 80,
// 100/110 -> 100, 140 -> 140.
int RecordVersionBase(int fileVersion);

// Numbers the written elements and stores the list in the format of fileVersion (key-999
// elements are left out below 100). True when an element has an own or generated number.
bool StoreGleisList(CTrackDoc& doc, platform::ArchiveWriter& ar, int fileVersion);
// Reads the list into doc (which must be empty) and resolves the element numbers. True when every
// record is of the current version and its element kept the symbol number the record names (no
// old number moved, no generated number given anew, nothing left out).
// With accessoryAnchors, the elements read are also repaired as CTrackDoc::RepairAfterLoad repairs
// them (links that are not returned and links of an element to itself dropped, angles wrapped),
// and the anchors of docked accessories, whose end records are due once the library's symbol maps
// are built, are appended.
bool LoadGleisList(CTrackDoc& doc, platform::ArchiveReader& ar,
                   std::vector<CGleis*>* accessoryAnchors = nullptr);

// The own-symbol block: one definition per element with an own number in the library, a 0
// key, then the trailer 12349876 and the block's start offset.
// ownNumbers false: no element has an own number, the block is empty.
void WriteOwnSymbolBlock(const CTrackDoc& doc, platform::ArchiveWriter& ar, bool ownNumbers = true);
// Finds the block through the trailer, appends its definitions to the library as secondary
// definitions and returns to the position it started from. False when the file has none.
bool ReadOwnSymbolBlock(platform::ArchiveReader& ar);
