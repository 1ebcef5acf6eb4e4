// The electric test's colours in the plan drawing: the rails of every piece drawn again in the
// colours of the circuits its slots carry.

#include "track/document/circuit_model.h"
#include "track/document/gleis.h"
#include "track/document/plan_painter.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/library/draw_element.h"
#include "track/library/drawing_primitives.h"
#include "track/library/placed_element.h"

#include <array>
#include <utility>
#include <vector>

namespace {

// Collects the sides of the bands the interpreter draws, per circuit slot, and gives the slots'
// circuit colours.
class CircuitLineCollector final : public IElectricalLines, public IElementCircuitLines {
public:
    CircuitLineCollector(CCircuitModel& model, const CGleis& element)
        : m_model(model), m_element(element), m_secondPaths(element.m_arrCircuits.size() > 3),
          m_crossing(m_secondPaths && element.IsCrossing()), m_highlighted(model.HighlightedCircuit()) {}

    void AddTrackBand(const PlacedElement*, int routeCounter, float startDirection, platform::Point leftStart,
                      platform::Point leftEnd, platform::Point rightStart, platform::Point rightEnd,
                      platform::Point centreStart, platform::Point centreEnd) override {
        // The second path of a crossing runs across the axis; the second track of a double
        // track is its second route.
        const bool second =
            m_secondPaths && (m_crossing ? !m_element.IsAlongAxis(startDirection) : routeCounter > 1);
        const size_t base = second ? 3 : 0;
        m_segments[base].emplace_back(leftStart, leftEnd);
        m_segments[base + 1].emplace_back(rightStart, rightEnd);
        if (centreStart != centreEnd)
            m_segments[base + 2].emplace_back(centreStart, centreEnd);
    }

    std::vector<Segment> TakeSegments(int section) override {
        std::vector<Segment> out;
        // A rail without a circuit keeps the piece's own drawing.
        if (Circuit(section) > 0)
            out.swap(m_segments[static_cast<size_t>(section)]);
        return out;
    }

    platform::ColorRef GetCircuitColour(int section, platform::ColorRef& secondColour) override {
        const platform::ColorRef colour = m_model.GetCircuitColour(Circuit(section));
        secondColour = m_model.CurrentSecondColour();
        return colour;
    }

    bool IsHighlighted(int section) override {
        return m_highlighted > 0 && Circuit(section) == m_highlighted;
    }

private:
    int Circuit(int section) const {
        return section >= 0 && static_cast<size_t>(section) < m_element.m_arrCircuits.size()
                   ? m_element.m_arrCircuits[static_cast<size_t>(section)]
                   : 0;
    }

    CCircuitModel& m_model;
    const CGleis& m_element;
    bool m_secondPaths;
    bool m_crossing;
    int m_highlighted; // the circuit Show electric circuit holds, 0 none
    std::array<std::vector<Segment>, kSections> m_segments;
};

} // namespace

void CPlanPainter::DrawElementCircuits(CGleis& element, const CGleisDef& def, platform::Device& dc) {
    if (m_pDoc == nullptr || !m_pDoc->IsElectricTestOn() || element.m_arrCircuits.empty())
        return;
    bool any = false;
    for (int c : element.m_arrCircuits)
        any = any || c > 0;
    if (!any)
        return;
    CircuitLineCollector lines(m_pDoc->Circuits(), element);
    PlacedElement placed;
    FillPlacedElement(element, placed);
    placed.listPosition = m_pDoc->Circuits().ElementId(&element);
    IElectricalLines* const previous = m_drawingView.electricalLines;
    m_drawingView.electricalLines = &lines;
    DrawElement(dc, kDrawElectrical, def, placed, nullptr, Zoom(), &lines,
                static_cast<float>(Settings().lineWidth));
    m_drawingView.electricalLines = previous;
}
