/*
 * Checks library definitions in three tests: a table of kind predicates called through member
 * pointers, the title, full name and clone of one filled definition, and the clearing of the
 * lookup maps when definitions are deleted. The first two work without an application object,
 * because the destructor then leaves the maps alone. The third holds one for its whole scope,
 * deletes through its list and looks at the maps after each step.
 */
#include "track/library/gleis_def.h"
#include "track/library/scoped_track_app.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The cases below name only the fields that matter to them.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Input for Make, with defaults that let a case set only what it is about. The first number 0 and
// the two ends meet the predicates that ask for them, while the length of 100 rules out a bridge
// until a case sets 0. Designated initializers must follow the member order, so moving a member
// here can break the cases below.
struct DefFields {
    // One past 3000, so that the default key doesn't satisfy IsKey3000.
    uint16_t key = 3000 + 1;
    std::string designation;
    std::string kind = "G";
    float firstNumber = 0.0f;
    float length = 100.0f;
    std::string description;
    int endCount = 2;
    int categoryCode = 0;
};

// Returning by value works although copying is deleted: the returned temporary is built directly
// in the caller's place, with no copy or move. A named local returned from here would not compile.
CGleisDef Make(const DefFields& s) {
    return CGleisDef(s.key, s.designation, "", "", s.kind, s.firstNumber, s.length, 0.0f, "t\n",
                     s.description, s.endCount, 0, s.categoryCode, 0, -1);
}

// A complete record of 20 values with kind 6 and K0, which is what IsWizardCrossing asks for. The
// false cases below change the K value, change the kind, or stop after 17 values.
const std::string kNeupara = "NSneupara;6;1;1;2;3;W4;5;6;7;8;W9;10;11;12;K0;13;14;15;16;17;,N";

TEST(CGleisDef, KindPredicates) {
    using Predicate = bool (CGleisDef::*)() const;
    // The predicates in the table share one signature, const and without arguments, so a single
    // member pointer type serves them all. The name is printed on failure, since a member pointer
    // wouldn't tell which row it was.
    struct Case {
        const char* name;
        Predicate predicate;
        DefFields fields;
        bool expected;
    };
    // Several false rows sit right beside a true one to pin a limit: key 31000 after 30999 for
    // catenary parts, code 201 after 200 for the second symbol group. Code 256 + 160 is true
    // because only the low byte, 160, counts. When a predicate changes, add a row on both sides of
    // the new limit.
    const std::vector<Case> cases = {
        {"freehand IT", &CGleisDef::IsFreehandLine, {.description = "IT5,0,"}, true},
        {"freehand NPR", &CGleisDef::IsFreehandLine, {.description = "NPR"}, true},
        {"freehand NSseg", &CGleisDef::IsFreehandLine, {.description = "NSseg,PZT"}, true},
        {"freehand needs first 0",
         &CGleisDef::IsFreehandLine,
         {.firstNumber = 2.5f, .description = "IT5,0,"},
         false},
        {"legend", &CGleisDef::IsLegend, {.description = "AS12,Text,"}, true},
        {"legend needs start", &CGleisDef::IsLegend, {.description = "LAS"}, false},
        {"image", &CGleisDef::IsImage, {.description = "AG"}, true},
        {"elevation", &CGleisDef::IsElevationMarker, {.description = "HS"}, true},
        {"elevation needs first 0",
         &CGleisDef::IsElevationMarker,
         {.firstNumber = 1, .description = "HS"},
         false},
        {"graphic line", &CGleisDef::IsGraphicLine, {.description = "T12.5,0,PL40,"}, true},
        {"graphic line needs 0 turn", &CGleisDef::IsGraphicLine, {.description = "T12.5,1,PL40,"}, false},
        {"graphic line needs first 0",
         &CGleisDef::IsGraphicLine,
         {.firstNumber = 1, .description = "T1,0,PL4,"},
         false},
        {"plate T", &CGleisDef::IsPlatte, {.designation = "Platte", .description = "T90,120,"}, true},
        {"plate NT", &CGleisDef::IsPlatte, {.designation = "Platte", .description = "NT0,50,T"}, true},
        {"plate needs numbers", &CGleisDef::IsPlatte, {.designation = "Platte", .description = "L5,"}, false},
        {"plate needs name",
         &CGleisDef::IsPlatte,
         {.designation = "platte", .description = "T90,120,"},
         false},
        {"dimension", &CGleisDef::IsDimension, {.designation = "Bema\xDFung", .description = "T0,5,"}, true},
        {"rib", &CGleisDef::IsSpante, {.designation = "Spante"}, true},
        {"flex turnout", &CGleisDef::IsFlexTurnout, {.description = "B16,NSflexweiche1;2"}, true},
        {"flex turnout not first", &CGleisDef::IsFlexTurnout, {.description = "NSflexweiche1;2"}, false},
        {"neupara", &CGleisDef::HasNeuparaRecord, {.description = "L5," + kNeupara}, true},
        {"wizard crossing", &CGleisDef::IsWizardCrossing, {.description = "L5," + kNeupara}, true},
        {"wizard crossing K1",
         &CGleisDef::IsWizardCrossing,
         {.description = "NSneupara;6;1;1;2;3;W4;5;6;7;8;W9;10;11;12;K1;13;14;15;16;17;,N"},
         false},
        {"wizard crossing kind 5",
         &CGleisDef::IsWizardCrossing,
         {.description = "NSneupara;5;1;1;2;3;W4;5;6;7;8;W9;10;11;12;K0;13;14;15;16;17;,N"},
         false},
        {"wizard crossing short",
         &CGleisDef::IsWizardCrossing,
         {.description = "NSneupara;6;1;1;2;3;W4;5;6;7;8;W9;10;11;12;K0;13;14;"},
         false},
        {"crossing", &CGleisDef::IsCrossing, {.description = "L5,NSkreuz,N"}, true},
        {"crossing by wizard", &CGleisDef::IsCrossing, {.description = kNeupara}, true},
        {"no crossing", &CGleisDef::IsCrossing, {.description = "NSkreuz"}, false},
        {"street O", &CGleisDef::IsStreetKind, {.kind = "O"}, true},
        {"street D", &CGleisDef::IsStreetKind, {.kind = "D"}, true},
        {"street G", &CGleisDef::IsStreetKind, {.kind = "G"}, false},
        {"wire", &CGleisDef::IsCatenaryWire, {.kind = "D"}, true},
        {"group 2 low", &CGleisDef::IsSymbolGroup2, {.categoryCode = 151}, true},
        {"group 2 high", &CGleisDef::IsSymbolGroup2, {.categoryCode = 200}, true},
        {"group 2 above", &CGleisDef::IsSymbolGroup2, {.categoryCode = 201}, false},
        {"group 2 low byte", &CGleisDef::IsSymbolGroup2, {.categoryCode = 256 + 160}, true},
        {"catenary by key", &CGleisDef::IsCatenaryPart, {.key = 30999}, true},
        {"catenary by code", &CGleisDef::IsCatenaryPart, {.categoryCode = 253}, true},
        {"catenary no", &CGleisDef::IsCatenaryPart, {.key = 31000}, false},
        {"bridge", &CGleisDef::IsBridge, {.length = 0, .description = "NSbruecke,S1,S2,S0,N"}, true},
        {"bridge has length",
         &CGleisDef::IsBridge,
         {.length = 1, .description = "NSbruecke,S1,S2,S0,N"},
         false},
        {"point list flex", &CGleisDef::IsPointListFlex, {.description = "Dp+,b,F3,"}, true},
        {"point list flex 3 ends",
         &CGleisDef::IsPointListFlex,
         {.description = "Dp+,b,F3,", .endCount = 3},
         false},
        {"connection point", &CGleisDef::IsConnectionPoint, {.description = "X1,1,"}, true},
        {"tunnel", &CGleisDef::IsTunnel, {.description = "NStunnel:1"}, true},
        {"camera", &CGleisDef::IsCamera, {.description = "NSkamera;45;10;300,N"}, true},
        {"platform", &CGleisDef::IsPlatform, {.description = "NSbahnsteig,S1"}, true},
        {"I-67", &CGleisDef::HasI67Mark, {.description = "L5,I-67,L5,"}, true},
        {"I-67 needs commas", &CGleisDef::HasI67Mark, {.description = "I-67,"}, false},
        {"tag 4", &CGleisDef::IsTag4Symbol, {.key = 21069}, true},
        {"key 3000", &CGleisDef::IsKey3000, {.key = 3000}, true},
        {"own description", &CGleisDef::IsOwnDescriptionKey, {.key = 999}, true},
    };
    // Each definition is a temporary that lives until its EXPECT_EQ statement ends, long enough
    // for the call through the member pointer.
    for (const Case& c : cases)
        EXPECT_EQ(std::invoke(c.predicate, Make(c.fields)), c.expected) << c.name;
}

TEST(CGleisDef, TitleNameAndClone) {
    // The counts 2 and 1 and the codes 160 and 4001 differ, so arguments swapped in CloneWithKey
    // would show up in the checks below.
    CGleisDef def(55010, "Haus", "12", "haus.fwk", "A", 1, 2, 3, "Stellwerk\r\nzweite\n", "L5,#\n", 2, 1, 160,
                  4001, 3);
    def.m_bHas3D = 0;
    // Not a constructor argument: the clone shows 1 only if CloneWithKey copies the field after
    // construction.
    def.m_bSecondary = 1;
    // The title ends before the '\r', so a Windows line end leaves no stray character behind.
    EXPECT_EQ(def.GetTitle(), "Stellwerk");
    EXPECT_EQ(def.GetFullName(), "Haus12");
    EXPECT_EQ(CGleisDef().GetTitle(), "");
    const auto copy = def.CloneWithKey(55011);
    EXPECT_EQ(copy->m_nKey, 55011);
    // Besides the key, the kind is the one value that changes: "A" in the source, "F" in the
    // clone.
    EXPECT_EQ(copy->m_strKind, "F");
    EXPECT_EQ(copy->GetFullName(), "Haus12");
    EXPECT_EQ(copy->m_strModelFile, "haus.fwk");
    EXPECT_EQ(copy->m_strText, def.m_strText);
    EXPECT_EQ(copy->m_strDescription, def.m_strDescription);
    EXPECT_EQ(copy->m_fThirdNumber, 3.0f);
    EXPECT_EQ(copy->GetStateCount(), 2);
    EXPECT_EQ(copy->GetStatePartCount(), 1);
    EXPECT_EQ(copy->m_nCategoryCode, 160);
    EXPECT_EQ(copy->m_nSystemCode, 4001);
    EXPECT_EQ(copy->m_nCategoryIndex, 3);
    EXPECT_EQ(copy->m_bHas3D, 0);
    EXPECT_EQ(copy->m_bSecondary, 1);
}

TEST(CGleisDef, DestructorLeavesNoDanglingMapEntries) {
    // Declared first, so the application object exists when the definitions are deleted and their
    // destructors reach its maps.
    ScopedTrackApp<> app;
    CGleisList& list = app->GetGleisList();
    // The first two share key and name on purpose. The key map keeps the last and the name map the
    // first, so each owns one entry, and deleting either must leave the other's alone.
    list.Add(std::make_unique<CGleisDef>(55001, "A", "x", "", "A", 0, 0, 0, "", "", 0, 0, 0, 0, -1));
    list.Add(std::make_unique<CGleisDef>(55001, "A", "x", "", "A", 0, 0, 0, "", "", 0, 0, 0, 0, -1));
    list.Add(std::make_unique<CGleisDef>(3000, "B", "", "", "G", 0, 0, 0, "", "", 0, 0, 0, 0, -1));
    app->RebuildSymbolMaps();
    // The pointers are taken before any deletion, as the second definition moves to index 0 once
    // the first is gone.
    CGleisDef* const first = list.GetAt(0);
    CGleisDef* const second = list.GetAt(1);
    EXPECT_EQ(app->m_mapKeyToDef.at(55001), second); // the last one with the key
    EXPECT_EQ(app->m_mapNameToDef.at("Ax"), first);  // the first one with the name
    // Deleting the first leaves the key entry of the second; the name entry goes.
    list.DeleteAt(0);
    EXPECT_EQ(app->m_mapKeyToDef.at(55001), second);
    // The name entry is removed, not handed to the second definition, which has the same name;
    // "Ax" stays unknown until the maps are rebuilt.
    EXPECT_EQ(app->m_mapNameToDef.count("Ax"), 0u);
    list.DeleteAt(0);
    // This was the last definition with the key, so its entry goes, while that of 3000 must
    // survive.
    EXPECT_EQ(app->m_mapKeyToDef.count(55001), 0u);
    EXPECT_EQ(app->m_mapKeyToDef.count(3000), 1u);
    EXPECT_EQ(app->FindGleisDef(55001), nullptr);

    // Renumbered and renamed after the last rebuild: the old entries go too.
    CGleisDef* renamed =
        list.Add(std::make_unique<CGleisDef>(55005, "C", "", "", "A", 0, 0, 0, "", "", 0, 0, 0, 0, -1));
    app->RebuildSymbolMaps();
    // Key and name change behind the maps' back: the entries stay under 55005 and "C". On deletion
    // the lookup of 55006 finds nothing, and only the scan by address can remove them.
    renamed->m_nKey = 55006;
    renamed->m_strDesignation = "D";
    list.RemoveByKey(55006, true);
    EXPECT_EQ(app->m_mapKeyToDef.count(55005), 0u);
    EXPECT_EQ(app->m_mapNameToDef.count("C"), 0u);
    // Only the entry of 3000 is left.
    EXPECT_EQ(app->m_mapKeyToDef.size(), 1u);
}

} // namespace
