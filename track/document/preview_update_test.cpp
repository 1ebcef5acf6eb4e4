// The preview picture drawn again only where the plan changed must be the picture a whole
// drawing gives: checked over long random edit sequences on plans of shipped library pieces.

#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "track/document/element_record.h"
#include "track/document/gleis.h"
#include "track/document/plan_preview.h"
#include "track/document/preview_update.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/scoped_track_app.h"
#include "track/library/symbol_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;
constexpr size_t kBlock = 5003; // 0xC8, width, height, 200 x 200 pixels

struct SettingsView : CPlanViewLink {
    float GetZoom() const override { return 1.0f; }
    platform::Point GetScrollPosition() const override { return {}; }
    const ViewSettings& DrawingSettings() const override { return settings; }
    ViewSettings settings;
};

// Leaves the interpreter values the drawing steps hand on as some screen drawing might: a
// preview picture must not depend on them.
void Disturb(InterpreterState& st, int n) {
    st.SymbolRefPoint =
        RefPoint{static_cast<float>(17 * n), static_cast<float>(-5 * n), 0.3f * static_cast<float>(n)};
    st.sleeperPhase = 0.1f * static_cast<float>(n % 7);
    st.SecondTrackWidth = static_cast<float>(n % 3) * 12.0f;
    st.RouteCounter = n % 5;
    st.pens.trackPen = platform::Pen::Solid(1 + n % 9, static_cast<platform::ColorRef>(0x102030u * (n % 4)));
}

class PreviewUpdateTest : public ::testing::Test {
protected:
    PreviewUpdateTest() {
        namespace fs = std::filesystem;
        for (const char* name :
             {"trix_h0c.trl", "general.trl", "basispl.trl", "digital.trl", "oberleitung.trl"})
            fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / name, m_app.ProgramDir() / name);
        m_app->AddInstalledSystem(0, "trix_h0c.trl", "trix_h0c.trl", 0);
        m_app->m_nSystem = 0;
        m_loaded =
            m_app->LoadTrackLibrary() && LoadElectricLibrary(m_app.app()) && LoadCatenaryLibrary(m_app.app());
        m_app->RebuildSymbolMaps();
        const CGleisList& list = m_app->GetGleisList();
        for (int i = 0; i < list.GetSize(); ++i) {
            const CGleisDef* def = list.GetAt(i);
            // Own shapes (999) carry their shape in the element's text; the test relabels pieces.
            if (def->m_nKey != 999 && !def->m_strDescription.empty())
                m_keys.push_back(def->m_nKey);
        }
    }

    InterpreterState& State() { return m_app->m_interpreterState; }

    Bytes Save(CTrackDoc& doc) {
        platform::ArchiveWriter ar;
        doc.Serialize(ar);
        return ar.TakeBytes();
    }

    // The file a document that never drew a picture writes for the plan of bytes.
    Bytes FreshSave(const Bytes& bytes, SettingsView& view) {
        CTrackDoc fresh;
        platform::ArchiveReader in(std::span<const uint8_t>(bytes), &PlanClassRegistry());
        fresh.Serialize(in);
        fresh.RecalcAllEnds();
        fresh.SetTrackView(&view);
        Bytes out = Save(fresh);
        fresh.SetTrackView(nullptr);
        return out;
    }

    // The preview block of a whole drawing of doc now.
    static Bytes WholePicture(CTrackDoc& doc, const ViewSettings& settings) {
        platform::ArchiveWriter ar;
        WritePreviewBitmap(doc, settings, ar);
        return ar.TakeBytes();
    }

    CGleis* AddRandom(CTrackDoc& doc, std::mt19937& rng) {
        std::uniform_int_distribution<size_t> pick(0, m_keys.size() - 1);
        std::uniform_real_distribution<float> x(0.0f, 3000.0f), y(0.0f, 2000.0f), a(-3.0f, 3.0f);
        CGleis* e = doc.AddElement(m_keys[pick(rng)], x(rng), y(rng), a(rng), 0, static_cast<int>(rng() % 4),
                                   static_cast<uint16_t>(rng() % 2 ? kFlagTunnel : 0));
        if (e == nullptr)
            return nullptr;
        if (rng() % 4 == 0)
            e->m_endAttr[rng() % 2] = static_cast<uint8_t>(1 + rng() % 7);
        if (rng() % 5 == 0)
            e->m_colour = 0xFFFFFF; // drawn in white over what lies below it, with own colours on

        doc.RecalcElementEnds(e);
        return e;
    }

    ScopedTrackApp<CTrackDocApp> m_app;
    platform::MessageRecorder m_quiet;
    bool m_loaded = false;
    std::vector<uint16_t> m_keys;
};

CGleis* Nth(CTrackDoc& doc, size_t n) {
    auto it = doc.Elements().begin();
    std::advance(it, static_cast<long>(n % doc.Elements().size()));
    return it->get();
}

TEST_F(PreviewUpdateTest, RandomEditsGiveThePictureOfAWholeDrawing) {
    ASSERT_TRUE(m_loaded);
    ASSERT_GT(m_keys.size(), 20u);
    struct Case {
        const char* name;
        int detail;
        int trackBed;
        bool isolationsInside;
        int individualFill;
        uint16_t filter; // what the display filter shows
    } cases[] = {
        {"white pieces in their own colour", 3, 0, false, 10, 0xFF},
        {"sleepers, filled track bed, marks inside", 4, 2, true, 3, 0xFF},
        {"tunnels and what is docked to them hidden", 3, 1, false, 0, 0xFF & ~0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(20261231);
        SettingsView view;
        view.settings.detail = c.detail;
        view.settings.trackBed = c.trackBed;
        view.settings.isolationsInside = c.isolationsInside;
        view.settings.individualFill = c.individualFill;
        CTrackDoc doc;
        doc.SetTrackView(&view);
        doc.m_wDisplayFilter = c.filter;
        for (int i = 0; i < 200; ++i)
            AddRandom(doc, rng);
        doc.CheckPoint(UndoAction::AddTrack);
        int incremental = 0, whole = 0;
        for (int step = 0; step < 80; ++step) {
            CGleis* e = Nth(doc, rng());
            constexpr unsigned kUndo = 11;
            const unsigned edit = static_cast<unsigned>(rng() % 12);
            switch (edit) {
            case 0: // move
                e->m_x += static_cast<float>(static_cast<int>(rng() % 200) - 100);
                e->m_y += static_cast<float>(static_cast<int>(rng() % 200) - 100);
                break;
            case 1: // turn
                e->m_angle += 0.25f;
                break;
            case 2: // add
                AddRandom(doc, rng);
                break;
            case 3: // delete
                doc.RemoveElement(e);
                e = nullptr;
                break;
            case 4: // relabel
                e->m_strText = "L" + std::to_string(rng() % 1000);
                break;
            case 5: // another layer
                e->m_nLayer = static_cast<int>(rng() % 4);
                break;
            case 6: // drawing order
                doc.MoveElementInZOrder(e, rng() % 2 == 0);
                break;
            case 7: // isolation marks, colour
                e->m_endAttr[0] = static_cast<uint8_t>(e->m_endAttr[0] ^ (1u << (rng() % 3)));
                e->m_colour = e->m_colour == 0 ? 0xFFFFFF : 0;
                break;
            case 8: // out beyond the plan's extents: a new mapping
                e->m_x = rng() % 2 ? -800.0f : 4200.0f;
                break;
            case 9: { // tunnel flag, of an element a symbol is docked to where there is one
                const size_t from = rng();
                for (size_t k = 0; k < doc.Elements().size(); ++k) {
                    CGleis* docked = Nth(doc, from + k);
                    if (docked->m_nVariant >= 250 && docked->m_pAnchor1 != nullptr) {
                        e = docked->m_pAnchor1;
                        break;
                    }
                }
                e->m_wFlags = static_cast<uint16_t>(e->m_wFlags ^ kFlagTunnel);
                break;
            }
            case 10: { // docked to another element, far from it
                CGleis* anchor = Nth(doc, rng());
                e->m_nVariant = 250;
                e->m_pAnchor1 = anchor != e ? anchor : nullptr;
                break;
            }
            default:
                doc.Undo();
                doc.RecalcAllEnds(); // as the view's next drawing records them
                e = nullptr;
                break;
            }
            if (e != nullptr) {
                e->m_rcBounds = {}; // computed again when next needed
                doc.RecalcElementEnds(e);
            }
            if (edit != kUndo)
                doc.CheckPoint(UndoAction::AddTrack);

            Disturb(State(), step);
            const Bytes saved = Save(doc);
            const int redrawn = doc.GetPreviewCache()->memory->LastRedrawn();
            (redrawn >= 0 ? incremental : whole) += 1;
            Disturb(State(), step + 1);
            const Bytes expected = WholePicture(doc, view.settings);
            ASSERT_EQ(Bytes(saved.begin(), saved.begin() + kBlock), expected)
                << "step " << step << " edit " << edit << " redrawn " << redrawn;
            // Saved again unchanged after other drawings: nothing is drawn again.
            Disturb(State(), step + 2);
            ASSERT_EQ(Save(doc), saved) << "step " << step;
            EXPECT_EQ(doc.GetPreviewCache()->memory->LastRedrawn(), 0) << "step " << step;
            Disturb(State(), step + 3);
            const Bytes fresh = FreshSave(saved, view);
            size_t at = 0;
            while (at < saved.size() && at < fresh.size() && saved[at] == fresh[at])
                ++at;
            ASSERT_EQ(saved, fresh) << "step " << step << " edit " << edit << " first difference at " << at
                                    << " of " << saved.size();
        }
        // Most saves drew only what changed; moves out of the extents and undo drew whole.
        EXPECT_GT(incremental, 40);
        EXPECT_GT(whole, 3);
        doc.SetTrackView(nullptr);
    }
}

// A docked symbol is shown by the tunnel flag of the element it is docked to, not by its own.
TEST_F(PreviewUpdateTest, DockedSymbolFollowsTheElementItIsDockedTo) {
    ASSERT_TRUE(m_loaded);
    uint16_t track = 0;
    const CGleisList& list = m_app->GetGleisList();
    for (int i = 0; i < list.GetSize() && track == 0; ++i)
        if (list.GetAt(i)->m_nEndCount == 2 && !list.GetAt(i)->m_strDescription.empty())
            track = list.GetAt(i)->m_nKey;
    ASSERT_NE(track, 0);
    for (const bool redock : {false, true}) {
        SCOPED_TRACE(redock ? "docked to a tunnel" : "the element it is docked to made a tunnel");
        std::mt19937 rng(7);
        SettingsView view;
        CTrackDoc doc;
        doc.SetTrackView(&view);
        doc.m_wDisplayFilter = 0xFF & ~0x20; // tunnels hidden
        for (int i = 0; i < 80; ++i)
            AddRandom(doc, rng);
        CGleis* anchor = doc.AddElement(track, 500.0f, 300.0f, 0.0f, 0, 0, 0);
        CGleis* tunnel = doc.AddElement(track, 2500.0f, 1700.0f, 0.0f, 0, 0, kFlagTunnel);
        CGleis* symbol = doc.AddElement(track, 750.0f, 300.0f, 0.0f, 250, 0, 0);
        ASSERT_TRUE(anchor != nullptr && tunnel != nullptr && symbol != nullptr);
        symbol->m_pAnchor1 = anchor;
        doc.MoveElementInZOrder(symbol, false);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
        const Bytes before = Save(doc);
        if (redock)
            symbol->m_pAnchor1 = tunnel;
        else
            anchor->m_wFlags = static_cast<uint16_t>(anchor->m_wFlags | kFlagTunnel);
        doc.CheckPoint(UndoAction::AddTrack);
        const Bytes saved = Save(doc);
        EXPECT_GE(doc.GetPreviewCache()->memory->LastRedrawn(), 0);
        const Bytes expected = WholePicture(doc, view.settings);
        EXPECT_FALSE(Bytes(before.begin(), before.begin() + kBlock) == expected)
            << "the symbol's change shows";
        EXPECT_TRUE(Bytes(saved.begin(), saved.begin() + kBlock) == expected) << "the saved picture is whole";
        doc.SetTrackView(nullptr);
    }
}

} // namespace
