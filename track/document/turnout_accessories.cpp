#include "track/document/turnout_accessories.h"

#include "platform/base/c_number.h"
#include "track/document/gleis.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"

#include <cmath>
#include <set>

namespace {

std::string g_rememberedChoice = ",";

constexpr uint16_t kAutoTickedSymbol = 17549;

CGleisDef* DefOf(uint16_t key) {
    return TheTrackApp().FindGleisDef(key);
}

} // namespace

bool HasAccessoryRecords(const CGleis& turnout) {
    const CGleisDef* def = DefOf(turnout.m_nKey);
    return def && def->m_strDescription.size() >= 2 &&
           def->m_strDescription.compare(def->m_strDescription.size() - 2, 2, "~\n") == 0;
}

CGleis* FindAccessory(const CTrackDoc& doc, uint16_t key, const CGleis* turnout, int slot) {
    for (const auto& e : doc.Elements())
        if (e->m_nKey == key && e->m_pAnchor1 == turnout && e->m_nVariant == 250 + slot)
            return e.get();
    return nullptr;
}

void PlaceTurnoutAccessories(CTrackDoc& doc, CGleis* turnout, bool create) {
    if (!turnout || !HasAccessoryRecords(*turnout))
        return;
    const CGleisDef* def = DefOf(turnout->m_nKey);
    AccessoryTable table{};
    const int n = ParseAccessoryPositions(*def, table);
    TurnoutRecord shape;
    if (def->IsFlexTurnout())
        MakeFlexTurnoutDescription(*def, turnout->m_fExtraFloat, &shape);
    for (int i = n - 1; i >= 0; --i) {
        const AccessoryRecord& r = table[size_t(i)];
        CGleis* a = FindAccessory(doc, uint16_t(r.nKey), turnout, r.nSlot);
        if (!a && create) {
            a = FindAccessory(doc, uint16_t(r.nAltKey), turnout, r.nSlot);
            if (a)
                a->m_nKey = uint16_t(r.nKey);
        }
        if (!a)
            continue;
        const CVerbindPos* e = doc.FindEndPosition(turnout, def->m_nEndCount > 0 ? 1 : 0);
        if (e) {
            const float g = r.fDistance * shape.values[2];
            const float phi = (g + r.fAngle1) * kDegToRad + e->m_angle + kPi;
            a->m_x = e->m_x + r.fDistance * std::cos(phi);
            a->m_y = e->m_y + r.fDistance * std::sin(phi);
            a->m_angle = NormWinkel((g + r.fAngle2) * kDegToRad + phi);
        }
        a->m_colour = turnout->m_colour;
        a->m_nLayer = turnout->m_nLayer;
        a->m_wFlags = uint16_t((a->m_wFlags & ~kFlagTunnel) | (turnout->m_wFlags & kFlagTunnel));
        // Its ends follow it: with the running edit's other elements, or at once.
        if (PlanEdit* edit = PlanEdit::Running(doc))
            edit->Touch(a);
        else
            doc.RecalcElementEnds(a);
    }
}

void DeleteWithDocked(CTrackDoc& doc, CGleis* element) {
    std::set<CGleis*> doomed{element};
    for (const auto& e : doc.Elements())
        if (doc.IsDockedTo(e.get(), element))
            doomed.insert(e.get());
    for (const auto& e : doc.Elements()) {
        if (doomed.count(e.get()))
            continue;
        for (POSITION& link : e->m_arrEndLinks)
            if (doomed.count(link))
                link = nullptr;
        if (doomed.count(e->m_pAnchor1))
            e->m_pAnchor1 = nullptr;
        if (doomed.count(e->m_pAnchor2))
            e->m_pAnchor2 = nullptr;
    }
    if (doomed.count(doc.GetCurrentPos()))
        doc.SetCurrentPos(nullptr);
    for (CGleis* e : doomed) {
        if (e->m_bMarked && doc.m_nMarkedCount > 0)
            --doc.m_nMarkedCount;
        doc.RemoveEndPositions(e);
        doc.RemoveElement(e);
    }
}

std::vector<AccessoryRow> BuildAccessoryRows(const CTrackDoc& doc, const CGleis& turnout, bool editExisting) {
    std::vector<AccessoryRow> rows;
    const CGleisDef* def = DefOf(turnout.m_nKey);
    if (!def || !HasAccessoryRecords(turnout))
        return rows;
    AccessoryTable table{};
    const int n = ParseAccessoryPositions(*def, table);
    const bool groups = n > 0 && table[size_t(n - 1)].nSlot != 0;
    int firstOfGroupTicked = -1;
    int lastGroup = INT32_MIN;
    for (int i = 0; i < n; ++i) {
        const AccessoryRecord& r = table[size_t(i)];
        const CGleisDef* sym = DefOf(uint16_t(r.nKey));
        if (!sym)
            continue;
        AccessoryRow row;
        row.record = r;
        row.label = (groups ? " -" + std::to_string(r.nSlot + 1) + "- " : std::string()) +
                    sym->m_strDesignation + ": " + sym->GetTitle();
        if (editExisting) {
            row.element = FindAccessory(doc, uint16_t(r.nKey), &turnout, r.nSlot);
            // The drives of this turnout carried another key before: they count as its own.
            if (!row.element && turnout.m_nKey == 4641 && r.nKey == 4309 && (r.nSlot == 0 || r.nSlot == 1)) {
                row.element = FindAccessory(doc, 4300, &turnout, r.nSlot);
                row.rekey = row.element != nullptr;
            }
            row.ticked = row.element != nullptr;
        } else {
            if (r.nSlot != lastGroup)
                firstOfGroupTicked = -1;
            const bool remembered =
                g_rememberedChoice.find("," + std::to_string(r.nKey) + ",") != std::string::npos;
            row.ticked = remembered;
            if (remembered && (r.nKind == 1 || r.nKind == 2)) {
                if (firstOfGroupTicked >= 0)
                    row.ticked = false;
                else
                    firstOfGroupTicked = i;
            }
            if (r.nKey == kAutoTickedSymbol && !remembered)
                row.ticked = true;
        }
        lastGroup = r.nSlot;
        rows.push_back(row);
    }
    return rows;
}

void ApplyAccessoryChoiceRules(std::vector<AccessoryRow>& rows, size_t changed) {
    if (changed >= rows.size())
        return;
    const AccessoryRow& a = rows[changed];
    const int k = a.record.nKind;
    for (size_t i = 0; i < rows.size(); ++i) {
        AccessoryRow& b = rows[i];
        if (i == changed || b.record.nSlot != a.record.nSlot)
            continue;
        const int bk = b.record.nKind;
        if (a.ticked) {
            switch (k) {
            case 1:
            case 2:
            case 3:
            case 5:
            case 6:
                if (bk <= 7 || (bk == 10 && k != 3))
                    b.ticked = false;
                break;
            case 4:
            case 9:
                if (bk == 2)
                    b.ticked = true;
                break;
            case 7:
                if (bk == 5)
                    b.ticked = true;
                break;
            case 10:
                if (bk <= 7)
                    b.ticked = bk == 3;
                break;
            default:
                break;
            }
        } else if (k == 1 || k == 2 || k == 3 || k == 5 || k == 6) {
            if (bk != 8)
                b.ticked = false;
        }
    }
}

void ApplyAccessoryRows(CTrackDoc& doc, CGleis* turnout, std::vector<AccessoryRow>& rows) {
    g_rememberedChoice = ",";
    for (AccessoryRow& row : rows) {
        if (row.element && !row.ticked) {
            DeleteWithDocked(doc, row.element);
            row.element = nullptr;
        } else if (row.element && row.rekey) {
            row.element->m_nKey = uint16_t(row.record.nKey);
            row.rekey = false;
        } else if (!row.element && row.ticked) {
            CGleis* a = doc.AddElement(uint16_t(row.record.nKey), 0, 0, 0, 250 + row.record.nSlot, 0,
                                       kFlagItemNumber);
            if (a)
                a->m_pAnchor1 = turnout;
            row.element = a;
        }
        if (row.ticked)
            g_rememberedChoice += platform::FormatC("%i,%i,", row.record.nKey, row.record.nAltKey);
    }
}

const std::string& RememberedAccessoryChoice() {
    return g_rememberedChoice;
}
