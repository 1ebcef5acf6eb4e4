// The plain value types of a plan: their defaults, their parts of the settings block and the
// whole-column access of their tables.

#include "platform/base/archive.h"
#include "track/document/current_position.h"
#include "track/document/gleis.h"
#include "track/document/layer_table.h"
#include "track/document/module_table.h"
#include "track/document/plan_3d_settings.h"
#include "track/document/saved_views.h"

#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

platform::ArchiveReader ReaderOf(const platform::ArchiveWriter& w) {
    return platform::ArchiveReader(std::span<const uint8_t>(w.Bytes()));
}

LayerTable SampleLayers() {
    LayerTable layers;
    layers.Reset(0x00102030, true);
    layers[3].name = "Tracks";
    layers[3].colour = 0x00C08040;
    layers[4].visibility = 2;
    layers[5].fixed = 1;
    layers[6].in3d = 1;
    layers[6].sim = 0;
    layers[7].in3d = 0;
    layers[8].inMenu = 1;
    layers[9].order = 42;
    layers[9].count = 1234;
    return layers;
}

TEST(LayerTableTest, ResetGivesTheLayersOfANewPlan) {
    LayerTable layers;
    layers.Reset(0x00ABCDEF, true);
    EXPECT_EQ(layers[0].name, "Layer 1/Framework layer");
    EXPECT_EQ(layers[98].name, "Layer 99");
    EXPECT_EQ(layers[29].inMenu, 1);
    EXPECT_EQ(layers[30].inMenu, 0);
    EXPECT_EQ(layers[0].fixed, 1);
    EXPECT_EQ(layers[1].fixed, 0);
    EXPECT_EQ(layers[50].order, 50);
    EXPECT_EQ(layers.DisplayIndex(50), 50);
    EXPECT_EQ(layers[98].colour, 0x00ABCDEFu);
    EXPECT_TRUE(layers.IsShown(98));
    EXPECT_FALSE(layers.IsShown(99)) << "no layer 99";
    EXPECT_FALSE(layers.IsNotHidden(-1));
    EXPECT_FALSE(layers.IsFixed(99));
    layers.Reset(0, false);
    EXPECT_EQ(layers[0].fixed, 0);
}

TEST(LayerTableTest, ColumnsAreReadFilledAndSet) {
    LayerTable layers;
    layers.Fill(&PlanLayer::count, 7);
    std::array<int, 99> counts = layers.Column(&PlanLayer::count);
    EXPECT_EQ(counts[98], 7);
    counts[4] = 11;
    layers.SetColumn(&PlanLayer::count, counts);
    EXPECT_EQ(layers[4].count, 11);
    EXPECT_EQ(layers[5].count, 7);
    std::array<uint8_t, 99> shown{};
    layers.SetColumn(&PlanLayer::visibility, shown);
    EXPECT_FALSE(layers.IsNotHidden(0));
}

TEST(LayerTableTest, TablesComeBackFromTheirBytesInEveryFormat) {
    struct Case {
        int version;
        bool viewBits;
    };
    for (const Case c : {Case{140, false}, Case{90, false}, Case{80, true}, Case{61, true}}) {
        const LayerTable layers = SampleLayers();
        SavedViewTable views;
        views.Reset();
        views[1].layerVisibility[4] = 2;
        views[2].layerVisibility[4] = 1;
        platform::ArchiveWriter w;
        layers.WriteNames(w, c.version);
        layers.WriteSwitches(w, c.version, views);
        layers.WriteOrderAndCounts(w);
        layers.WriteStandardLayers(w);

        LayerTable back;
        SavedViewTable backViews;
        platform::ArchiveReader r = ReaderOf(w);
        back.ReadNames(r, LayerTable::kSize);
        back.ReadSwitches(r, c.viewBits, backViews);
        back.ReadOrderAndCounts(r);
        back.ReadStandardLayers(r);
        EXPECT_EQ(r.Remaining(), 0u) << c.version;
        EXPECT_EQ(back[3].name, "Tracks") << c.version;
        EXPECT_EQ(back[3].colour, 0x00C08040u) << c.version;
        EXPECT_EQ(back[4].visibility, c.version <= 80 ? 1 : 2) << "older formats know only shown or hidden";
        EXPECT_EQ(back[5].fixed, c.viewBits ? 0 : 1) << c.version;
        EXPECT_EQ(back[6].in3d, 1);
        EXPECT_EQ(back[6].sim, 0);
        EXPECT_EQ(back[7].in3d, 0);
        EXPECT_EQ(back[7].sim, 0);
        EXPECT_EQ(back[8].inMenu, 1);
        EXPECT_EQ(back[9].order, 42);
        EXPECT_EQ(back[9].count, 1234);
        EXPECT_EQ(backViews[1].layerVisibility[4], c.viewBits ? 1 : 2) << "bits read back as 1";
        EXPECT_EQ(backViews[2].layerVisibility[4], 1);
        EXPECT_EQ(backViews[0].layerVisibility[4], 0);
    }
}

TEST(LayerTableTest, StoredCountsOtherThanNinetyNineAreReadAndTheRestKept) {
    LayerTable layers = SampleLayers();
    platform::ArchiveWriter w;
    for (int i = 0; i < 120; ++i) {
        w.WriteByte(0);
        w.WriteString("L" + std::to_string(i));
    }
    w.WriteByte(0x5A);
    platform::ArchiveReader r = ReaderOf(w);
    layers.ReadNames(r, 120);
    EXPECT_EQ(r.ReadByte(), 0x5A) << "the layers beyond the 99 are read past";
    EXPECT_EQ(layers[98].name, "L98");
    EXPECT_EQ(layers[98].visibility, 0);

    LayerTable old = SampleLayers();
    platform::ArchiveReader eight = ReaderOf(w);
    old.ReadNames(eight, 8);
    EXPECT_EQ(old[7].name, "L7");
    EXPECT_EQ(old[8].name, "Layer 9") << "an old file's eight layers leave the others";
    EXPECT_EQ(old[8].visibility, 1);
}

TEST(LayerTableTest, StoredNamesMayCarryAColourPrefix) {
    struct Case {
        std::string text;
        std::string name;
        uint32_t colour;
    };
    const Case cases[] = {
        {"", "", 0x00102030},
        {"Plain", "Plain", 0x00102030},
        {std::string("\0\x11\x22\x33Name", 8), "Name", 0x00332211},
        {std::string("\0\x11", 2), "", 0x00000011},
    };
    for (const Case& c : cases) {
        LayerTable layers;
        layers.Reset(0x00102030, false);
        layers.SetNameFromFile(2, c.text);
        layers.SetNameFromFile(99, "ignored");
        EXPECT_EQ(layers[2].name, c.name);
        EXPECT_EQ(layers[2].colour, c.colour) << c.name;
    }
}

TEST(LayerTableTest, ATruncatedBlockIsAnArchiveError) {
    const LayerTable layers = SampleLayers();
    platform::ArchiveWriter w;
    layers.WriteNames(w, 140);
    std::vector<uint8_t> bytes(w.Bytes().begin(), w.Bytes().end());
    bytes.resize(bytes.size() - 3);
    platform::ArchiveReader r{std::span<const uint8_t>(bytes)};
    LayerTable back;
    EXPECT_THROW(back.ReadNames(r, LayerTable::kSize), platform::ArchiveError);
}

TEST(SavedViewTableTest, SlotsAndDetailsComeBackFromTheirBytes) {
    SavedViewTable views;
    views.Reset();
    EXPECT_EQ(views[4].name, "View 5");
    EXPECT_EQ(views[4].zoom, FLT_MAX);
    views[1].used = 1;
    views[1].layer = 12;
    views[1].flags = 0x4C3C;
    views[1].zoom = 0.75f;
    views[1].name = "North";
    views[1].position = {-300, 4000};
    views[1].layerInMenu[98] = 1;
    platform::ArchiveWriter w;
    views.WriteSlots(w);
    views.WriteDetails(w);
    EXPECT_EQ(w.Bytes()[4], 0x3C) << "the flags word of slot 1 first";
    EXPECT_EQ(w.Bytes()[6], 1);
    EXPECT_EQ(w.Bytes()[7], 12);

    SavedViewTable back;
    platform::ArchiveReader r = ReaderOf(w);
    back.ReadSlots(r);
    back.ReadDetails(r);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(back, views);
}

Plan3dSettings Sample3d() {
    Plan3dSettings s;
    for (std::size_t i = 0; i < s.cameraRecords.size(); ++i)
        s.cameraRecords[i] = static_cast<uint8_t>(i * 7 + 1);
    s.cameraNames[0] = "Front";
    s.cameraNames[19] = "Last";
    s.currentViewRecord[28] = 0x99;
    s.lightValues[19] = 0x42;
    s.originX = -123456;
    s.originY = 654321;
    s.startOption = 9;
    s.terrain = 2;
    s.ribCutTracks = 77;
    s.ribCutSpecial = 55;
    s.ribCutRoads = 44;
    s.ballastDistance = 65535;
    s.referenceHeight = -300;
    return s;
}

platform::ArchiveWriter Written3d(const Plan3dSettings& s, int version) {
    platform::ArchiveWriter w;
    s.WriteCameras(w, version);
    s.WriteTerrainAndView(w);
    s.WriteGroundAndRibs(w);
    return w;
}

Plan3dSettings Read3d(const platform::ArchiveWriter& w, bool before90) {
    Plan3dSettings back;
    back.cameraRecords.fill(0xEE);
    platform::ArchiveReader r = ReaderOf(w);
    back.ReadCameras(r, before90);
    back.ReadTerrainAndView(r);
    back.ReadGroundAndRibs(r);
    EXPECT_EQ(r.Remaining(), 0u);
    return back;
}

TEST(Plan3dSettingsTest, SettingsComeBackFromTheirBytes) {
    const Plan3dSettings s = Sample3d();
    EXPECT_EQ(Read3d(Written3d(s, 140), false), s);
}

TEST(Plan3dSettingsTest, OlderFormatsKeepFiveCamerasWithoutNames) {
    const Plan3dSettings s = Sample3d();
    const platform::ArchiveWriter w = Written3d(s, 80);
    EXPECT_EQ(w.Bytes().size(), Written3d(s, 90).Bytes().size() - (20 * 29 - 145) - (6 + 5 + 18))
        << "no names, 145 bytes";
    const Plan3dSettings back = Read3d(w, true);
    EXPECT_EQ(back.cameraRecords[144], s.cameraRecords[144]);
    EXPECT_EQ(back.cameraRecords[145], 0) << "the records an old file lacks are cleared";
    EXPECT_EQ(back.cameraNames[0], "");
    EXPECT_EQ(back.lightValues, s.lightValues);
    EXPECT_EQ(back.referenceHeight, -300);
}

TEST(Plan3dSettingsTest, RibCutOutsOfZeroReadAsTheirDefaults) {
    Plan3dSettings s = Sample3d();
    s.ribCutRoads = 0;
    s.ribCutSpecial = 0;
    const Plan3dSettings back = Read3d(Written3d(s, 140), false);
    EXPECT_EQ(back.ribCutRoads, 60);
    EXPECT_EQ(back.ribCutSpecial, 77) << "the tracks' cut-out";
}

TEST(ModuleTableTest, UsedSlotsComeByNameAndTheTableBackFromItsBytes) {
    ModuleTable modules;
    modules[7].name = "Bahnhof";
    modules[7].time = 0x12345678;
    modules[2].name = "Zeche";
    modules[254].name = "Bahnhof";
    EXPECT_EQ(modules.UsedSlotsByName(), (std::vector<int>{7, 254, 2}));
    EXPECT_TRUE(modules.IsUsed(254));
    EXPECT_FALSE(modules.IsUsed(3));
    EXPECT_FALSE(modules.IsUsed(255));
    EXPECT_FALSE(modules.IsUsed(-1));

    platform::ArchiveWriter w;
    modules.Write(w);
    ModuleTable back;
    platform::ArchiveReader r = ReaderOf(w);
    back.Read(r);
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(back, modules);

    std::vector<uint8_t> cut(w.Bytes().begin(), w.Bytes().end() - 1);
    platform::ArchiveReader shortReader{std::span<const uint8_t>(cut)};
    EXPECT_THROW(back.Read(shortReader), platform::ArchiveError);
}

TEST(CurrentPositionTest, AnEndCountsOnlyWhenSetAndNamingAnElement) {
    const auto piece = std::make_unique<CGleis>();
    CGleis* const element = piece.get();
    struct Case {
        bool set;
        CGleis* element;
        bool hasEnd;
    };
    for (const Case c :
         {Case{false, element, false}, Case{true, nullptr, false}, Case{true, element, true}}) {
        CurrentPosition current;
        current.endSet = c.set;
        current.end.m_pElement = c.element;
        EXPECT_EQ(current.HasEnd(), c.hasEnd) << c.set;
    }
}

} // namespace
