#pragma once
// Heights along a run of joined two-ended track pieces: the run is walked from a start element,
// its heights can be set at joints and laid out as a grade, and are written back into the
// elements; each written end hands its height on to the neighbour joined there. The 3D-profile
// page shows and edits such a profile; helix and parallel track commands use it without a page.

#include <cstdint>
#include <vector>

class CGleis;
class CTrackDoc;

// Hands the height at one end of an element on to the neighbour joined there: a two-ended
// neighbour takes it at the joined end; any other takes it as its first height unless it has a
// grade or the height already, and passes it on through its other ends.
void PropagateHeight(CTrackDoc& doc, CGleis* element, int end, int height);

struct ProfilePoint {
    float runLength = 0.0f; // running length at the far end of this piece
    int x = 0;              // pixel position of the far end in the last drawing
    int startHeight = 0;    // at the near end
    int endHeight = 0;      // at the far end
    uint16_t flags = 0;     // the element's flags: 1 tunnel, 16 bridge, 32 pillar
    CGleis* element = nullptr;
    uint8_t direction = 0; // the end through which the walk leaves the piece
};

class HeightProfile {
public:
    static constexpr uint16_t kTunnel = 0x0001;
    static constexpr uint16_t kBridge = 0x0010;
    static constexpr uint16_t kPillar = 0x0020;

    HeightProfile() = default;
    HeightProfile(CTrackDoc* doc, CGleis* start, CGleis* end = nullptr)
        : start(start), end(end), m_doc(doc) {}

    // Walks the run from the start element (to the end element, or over the whole run); the
    // stretch becomes all of it.
    void Build();
    int PointCount() const { return static_cast<int>(points.size()); }
    int JointCount() const { return PointCount() + 1; }
    int HeightAtJoint(int joint) const;
    float RunLengthAtJoint(int joint) const;
    // Sets the height at a joint on both pieces beside it, unless one of them is the module
    // transition piece.
    void SetPointHeight(int joint, int height);
    // Every joint of the stretch gets the height.
    void SetStretchHeight(int height);
    // Lays the grade (percent) over the stretch, from its first joint or backwards from its last.
    void ApplyGrade(float grade, bool backwards);
    // The grade of the stretch in percent; 0 for a stretch without length.
    float GradeOfStretch(bool backwards) const;
    // Bridge and pillar over the stretch's pieces.
    void SetBridge(bool on);
    void SetPillar(bool on);
    // The joint whose drawn position lies nearest to x (pixels from the profile's origin); on
    // equal distance the lower joint.
    int PointAtX(int x) const;
    // Writes the points into the elements, hands the heights on beyond both ends of the run and
    // keeps the run as the one written last.
    void WriteHeights();
    // Whether the run written last has as many pieces, and copies its heights and flags.
    bool CanCopyLastProfile() const;
    void CopyLastProfile();
    // Marks every element of the run (the plan shows them highlighted).
    void MarkRun(bool marked);

    CTrackDoc* Document() const { return m_doc; }
    std::vector<ProfilePoint> points;
    CGleis* start = nullptr;
    CGleis* end = nullptr;
    int firstJoint = -1;
    int lastJoint = -1;

private:
    void Walk(CGleis* from, int direction);
    bool IsModulePiece(const ProfilePoint& p) const;
    CTrackDoc* m_doc = nullptr;
};

// The run that a profile wrote last, while the planner runs.
struct LastProfilePoint {
    int startHeight = 0;
    int endHeight = 0;
    uint16_t flags = 0;
};
const std::vector<LastProfilePoint>& LastProfile();
