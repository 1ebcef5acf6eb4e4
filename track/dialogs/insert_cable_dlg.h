#pragma once
// "Insert cable": the terminals a new cable may run to from the terminal it starts at, narrowed
// by the start of their labels. Hands back the row chosen and the device-id option; the
// document lays the cable.

#include "platform/ui/dialog.h"
#include "track/document/cable_edit.h"

#include <string>
#include <vector>

namespace platform {
class QtModalRunner;
}

class CInsertCableDlg : public platform::Dialog {
public:
    static constexpr int kId = 396;
    static constexpr int kUseId = 412, kFrom = 729, kList = 683, kFilter = 607;

    explicit CInsertCableDlg(const InsertCableValues& values);

    int Run() { return DoModal(); }
    // The rows (indices into the values' rows) whose label starts with the filter, case
    // ignored, in their order.
    std::vector<int> VisibleRows() const;
    // The filter typed; it is remembered for the next run of the dialog in this program run.
    // A chosen row that the filter hides is no longer chosen.
    void SetFilter(const std::string& text);
    const std::string& Filter() const { return m_filter; }
    // The row chosen with the mouse or the keyboard (an index into the rows), -1 for none.
    void Choose(int row);
    int Chosen() const { return m_values.chosen; }
    const InsertCableValues& Rows() const { return m_values; }
    // OK waits for a row.
    bool OnOK() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    InsertCableValues Values() const;

    // The filter text of the program run (empty at its start).
    static std::string& RememberedFilter();

    int m_bUseId = 0;

private:
    InsertCableValues m_values;
    std::string m_filter;
};

// Puts the rows in the order of terminal lists (terminal_order.h): by their elements' text tails
// and places in the plan, then by their names.
void SortCableTargets(const CTrackDoc& doc, std::vector<CableTargetRow>& rows);

// Registers the dialog's window form.
void RegisterInsertCableForm(platform::QtModalRunner& runner);
