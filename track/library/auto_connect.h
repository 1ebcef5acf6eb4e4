#pragma once

// Automatic track connection: a depth-first search through chains of the library's
// track-connection pieces that closes the gap between two free ends within the track system's
// tolerances, and the dialog-driven run around it that shows each chain found and lets the user
// accept it, search on, go back to an earlier chain or cancel. The plan, the dialog and the look
// at waiting input come in through IAutoConnectHost, so the search runs without a window.

#include "track/library/gleis_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class ProfileFile;
}

// The settings shared with the dialog. The S-curve mode lives for the run of the program; the
// other four are kept in the profile section "AutoVerbind".
struct AutoConnectSettings {
    int nSCurveMode = 0;   // 0 "&Allow form of an S", 1 "&No S-curve allowed"
    int nTrackMode = 0;    // "AutoVerbindGleise": 0 chosen tracks, 1 all tracks with a minimum radius
    int nMinRadius = 0;    // "MinRadius", mm, 0-10000
    int bFollowEdge = 0;   // "PlattenBeachten"
    int nMinDistance = 40; // "MinAbstand", mm, 0-10000
};
void LoadAutoConnectSettings(const platform::ProfileFile& profile, AutoConnectSettings& settings);
void SaveAutoConnectSettings(platform::ProfileFile& profile, const AutoConnectSettings& settings);

// A free end: position and direction pointing away from its element.
struct AutoConnectEnd {
    float x = 0;
    float y = 0;
    float angle = 0; // radians
};

// Everything the search reads besides the records.
struct AutoConnectParams {
    AutoConnectSettings settings;
    float distanceTolerance = 1.0f; // mm
    float angleTolerance = 0.01f;   // radians
    float minSystemRadius = 0.0f;   // header parameter 'r'
    // Whether the stroke from (x1, y1) to (x2, y2) stays over the framework by the tolerance;
    // consulted only when the framework edge is followed.
    std::function<bool(float, float, float, float, float)> isOverFramework;
    // One look at waiting input, every 20 steps: true ends the search (a click or Escape).
    std::function<bool()> cancelRequested;
    // Sets the wait cursor at the first step and every 20 steps after it.
    std::function<void()> showWaitCursor;
};

// The search over the connection records. A chain is a list of record indices from end A.
class CAutoConnectSearch {
public:
    static constexpr int kMaxLevels = 20;
    static constexpr int kMaxHistory = 20;
    static constexpr int kLookInterval = 20; // steps between two looks at waiting input

    enum class Result { Found, Exhausted, Cancelled };

    CAutoConnectSearch(const std::vector<CGleisVerbindRecord>& records, AutoConnectParams params,
                       AutoConnectEnd a, AutoConnectEnd b);

    // Settings changed in the dialog between two searches.
    void SetSettings(const AutoConnectSettings& settings) { m_p.settings = settings; }
    // Starts from end A again with the chain limit in force.
    void Restart();
    // Searches on from where the last search stopped.
    Result Run();

    // The chain found by the last Run, its remaining distance and angle to B.
    const std::vector<int>& Chain() const { return m_chain; }
    float FoundDistance() const { return m_foundDistance; }
    float FoundAngle() const { return m_foundAngle; }
    // Chain limits in force when each chain was found.
    const std::vector<int>& History() const { return m_history; }
    int ChainLimit() const { return m_chainLimit; }
    long Steps() const { return m_steps; }

    // "C&ontinue search": chains no longer than the one shown (shorter than it from four pieces on).
    void ContinueAfterFound();
    // "&Previous connection": true when an earlier chain is searched for again (Restart done).
    bool GoToPrevious();
    // After the search ended without acceptance: searches for the last chain found again.
    bool RestartFromLastFound();

    // Whether the record may be inserted under the settings.
    bool IsUsable(int record) const;
    // Direction groups of the chain levels 0..top (curves only), and the prediction from the
    // current point and direction to the target with the state the chain form left.
    int CountDirectionGroups(int top);
    int PredictDirectionGroups(float px, float py, float a, float qx, float qy, float b) const;
    bool HasTurnClearance(float px, float py, float a, float qx, float qy, float b) const;

    // Forward step along a record: a turns by the half angle, the point moves by the chord, a turns again.
    static void StepForward(const CGleisVerbindRecord& record, float& x, float& y, float& a);

private:
    struct Level {
        int record = -1;
        float distance = 0;        // distance to B when the level was opened
        float x = 0, y = 0, a = 0; // position before this level's piece
        int groups = 0;            // direction groups of the chain up to this level's piece
        int lastVariant = -1;      // variant of the last curve up to it
    };
    void Advance();

    const std::vector<CGleisVerbindRecord>& m_records;
    AutoConnectParams m_p;
    AutoConnectEnd m_a;
    float m_bx, m_by, m_targetAngle;
    float m_x = 0, m_y = 0, m_dir = 0;
    std::vector<Level> m_levels;
    bool m_advanceFirst = false;
    int m_chainLimit = kMaxLevels;
    std::vector<int> m_history;
    std::vector<int> m_chain;
    float m_foundDistance = 0, m_foundAngle = 0;
    long m_steps = 0;
    int m_groupCount = 0;
    int m_lastVariant = -1;
};

// Where the accepted pieces go: each piece shares the remaining gap evenly and gets end heights
// interpolated by length from B's height to A's.
struct ChainPiece {
    uint16_t key = 0;
    int variant = 0;
    float x = 0, y = 0, angle = 0; // position before sharing the gap
    float dx = 0, dy = 0;          // its share of the gap
    int heightAtBSide = 0;         // end (1 - variant)
    int heightAtASide = 0;         // end variant
};
// Lays the chain from A; `lengths` are the pieces' definition lengths; hA and hB the heights at A and B.
std::vector<ChainPiece> PlaceChain(const std::vector<CGleisVerbindRecord>& records,
                                   const std::vector<int>& chain, AutoConnectEnd a, AutoConnectEnd b,
                                   const std::vector<float>& lengths, float hA, float hB);

// The plan and the window program as the connection run needs them.
class IAutoConnectHost {
public:
    virtual ~IAutoConnectHost() = default;
    // Shows the dialog (full on the first showing, short afterwards) with the status text after
    // the "&Resume" caption; returns 1 "&Resume", 2 "&Cancel search", 193 "C&ontinue search" or
    // 194 "&Previous connection". The dialog edits the settings and the records' enabled flags.
    virtual int ShowDialog(AutoConnectSettings& settings, bool firstShowing, bool previousEnabled,
                           const std::string& status) = 0;
    virtual void CollectFrameworkEdges(float minDistance) = 0;
    virtual bool IsOverFramework(float x1, float y1, float x2, float y2, float tolerance) = 0;
    // Adds the shown pieces (marked, current layer) and redraws the views; removes them again from
    // the end of the plan.
    virtual void AddPieces(const std::vector<ChainPiece>& pieces) = 0;
    virtual void RemovePieces(int count) = 0;
    // Moves, links and gives heights to the accepted pieces, the last n elements of the plan.
    virtual void LinkPieces(const std::vector<ChainPiece>& pieces) = 0;
    virtual bool CancelRequested() = 0;
    // The wait cursor while the search runs (a cursor the search itself may lose to the dialog).
    virtual void ShowWaitCursor() {}
    // The question tone that announces a chain shown in the plan.
    virtual void Beep() {}
    virtual void SetStatusText(const std::string& text) = 0;
    // Heights at the two ends and the definition length of a key.
    virtual float EndHeightA() = 0;
    virtual float EndHeightB() = 0;
    virtual float PieceLength(uint16_t key) = 0;
};

// The whole run; true when pieces were inserted and linked. The settings are read from and
// written back to `settings`.
bool AutoConnect(CGleisList& list, IAutoConnectHost& host, AutoConnectSettings& settings, AutoConnectEnd a,
                 AutoConnectEnd b, float distanceTolerance, float angleTolerance, float minSystemRadius);

// "   (<- %.1fmm/%.1f° [%.1fmm/%.1f°] ->)" of the remaining distance and angle, whole and per piece.
std::string FormatConnectionStatus(float distance, float angleRadians, int pieces);

// One line of the dialog's list of usable tracks: designation, tab, title; selected when its
// first record is enabled; the records that share it.
struct AutoConnectLine {
    std::string text;
    bool selected = false;
    std::vector<int> records;
};
std::vector<AutoConnectLine> FillAutoConnectList(const CGleisList& list);
// Writes the lines' selection back into the records' enabled flags.
void ReadAutoConnectList(CGleisList& list, const std::vector<AutoConnectLine>& lines);

// Lookups for the parallel-track command.
uint16_t FindStraightOfLength(const CGleisList& list, const CGleisDef& def);
uint16_t FindParallelCurve(const CGleisList& list, const CGleisDef& curve, float value,
                           CGleisVerbindRecord& out);
