#pragma once
// The "Insert framework" dialog: the outline's shape chosen from four pictures, its edge lengths
// a to f in cm (only those the shape uses are open) and where the plan's 0/0 point lies. It hands
// its values back; the document places the sides.

#include "platform/ui/dialog.h"
#include "track/document/framework_insert.h"
#include "track/library/command_ids.h"

#include <string>
#include <vector>

namespace platform {
class QtModalRunner;
}

class CInsertFrameworkDlg : public platform::Dialog {
public:
    static constexpr int kId = 238;
    // Controls: the shape list, the edits a to f (kEdgeA + 0 ... + 5), the origin radios, Help.
    static constexpr int kShapeList = 407, kEdgeA = 409, kMiddle = 884, kHelp = 151;
    static constexpr unsigned kHelpContext = kHelpDialogBase + kId;

    explicit CInsertFrameworkDlg(const FrameworkInsertValues& values);

    int Run() { return DoModal(); }
    // The user picked a shape in the list (a negative index, no item, changes nothing).
    void SelectShape(int index);
    // Whether the edit of the edge (0 = a) is open for the chosen shape.
    bool EdgeEnabled(int edge) const { return FrameworkShapeUsesEdge(m_nShape, edge); }
    // The list's item names: the rectangle, the two L-shapes (one name) and the U-shape.
    static std::vector<std::string> ShapeNames();

    void DoDataExchange(platform::DataExchange& dx) override;
    // The shape checks (messages 106 to 108); false keeps the dialog open.
    bool OnOK() override;
    FrameworkInsertValues Values() const;

    int m_nShape = 0;
    int m_nMaxEdge = 0;
    std::array<int, FrameworkInsertValues::kEdges> m_nEdge{};
    int m_nOrigin = 0;
};

void RegisterInsertFrameworkForm(platform::QtModalRunner& runner);
