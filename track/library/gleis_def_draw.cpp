// CGleisDef's drawing operations: the shape interpreter run with the application's state.

#include "track/library/gleis_def.h"
#include "track/library/parsed_shape.h"
#include "track/library/shape_interpreter.h"
#include "track/library/track_app_base.h"

FloatBounds CGleisDef::Draw(platform::Device* dc, int mode, bool draw, const PlacedElement& element,
                            IEndSink* doc, float zoom, ITr3Sink* tr3, float lengthFactor, IWireSink* wires,
                            ITerminalSink* terminals) const {
    CTrackAppBase& app = TheTrackApp();
    // An interpreter is made for each call from the application's state, library parameters and
    // ratios, so Draw needs the application object, while Shape and the kind predicates do not.
    ShapeInterpreter interpreter(app.m_interpreterState, app.m_fLibParam, app.GetGaugeRatio(),
                                 app.GetScaleRatio());
    ShapeDrawArgs args{dc, mode, draw, doc, zoom, tr3, lengthFactor, wires, terminals};
    return interpreter.Draw(*this, element, args);
}

bool CGleisDef::IsGeneratedTrack() const {
    // Exactly four characters: "18xg" passes, "18x" alone does not.
    return m_strModelFile.size() == 4 && m_strModelFile.compare(0, 3, "18x") == 0;
}

const DefinitionShape& CGleisDef::Shape() const {
    // The description is a public field that can change unannounced, so each call compares it with
    // the text the cache was built from. A returned reference must not be kept across an edit, as
    // the next call then replaces m_shape.
    if (m_shape && m_shape->source == m_strDescription)
        return *m_shape;
    auto shape = std::make_shared<DefinitionShape>();
    shape->source = m_strDescription;
    shape->flexTurnout = IsFlexTurnout();
    shape->camera = IsCamera();
    shape->drawn = ShapeInterpreter::OneStrokeForm(m_strDescription);
    shape->parsed = ParsedShape(shape->Walked());
    m_shape = std::move(shape);
    return *m_shape;
}
