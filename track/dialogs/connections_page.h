#pragma once
// The "Connections" page of the properties sheet: the terminals of one element with the terminal
// each is wired to, sorted as every terminal list is. A click on a wired row highlights that
// connection in the plan, the arrow keys scroll the plan, and "&Copy" puts the list on the
// clipboard as tab-separated text. Rows name terminals by element id and terminal number, so a
// rebuild of the electrical model never leaves the page pointing at freed terminals.

#include "platform/ui/property_sheet.h"
#include "track/document/connection_rows.h"
#include "track/document/element_properties.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QWidget;

class CElektrikDlg : public platform::PropertyPage {
public:
    static constexpr int kList = 683, kCopy = 750, kCopied = 856;

    CElektrikDlg() : PropertyPage(kPageConnections, "Connections") {}
    ~CElektrikDlg() override;

    // Set by the caller: the element's text tail or its definition's name, and its rows.
    std::string title;
    std::vector<ConnectionRow> rows;
    // The plan shows the connection (an unset key: none) and is redrawn; set by the caller.
    std::function<void(const TerminalRef&)> highlight;
    // The plan view scrolls by one line: -1/1 horizontally or vertically.
    std::function<void(int dx, int dy)> scroll;

    // Orders the rows by the terminal order; called as the page opens.
    void SortRows();
    // The three column headers.
    std::array<std::string, 3> Headers() const;
    // A row's column texts.
    static std::array<std::string, 3> Columns(const ConnectionRow& row);
    // What "&Copy" puts on the clipboard: the header line, then one line per row.
    std::string CopyText() const;
    // "&Copy": the text goes to the clipboard and the note that it did shows.
    void Copy();
    // How much the list widens so that its columns fit: at most 200 pixels, negative when the
    // columns need less than the list's client width.
    static int ExtraWidth(int columnsWidth, int clientWidth) {
        return std::min(200, columnsWidth - clientWidth);
    }
    // A click on a row (-1 beside the rows): a wired row's terminal is highlighted, else none.
    void ClickRow(int row);
    // An arrow key (Qt key code): true when it scrolled the plan.
    bool ArrowKey(int key);

    const TerminalRef& Highlighted() const { return m_highlighted; }
    bool CopiedShown() const { return m_copied; }

    void OnSetActive() override;
    bool OnKillActive() override;
    void DoDataExchange(platform::DataExchange&) override {}

private:
    void SetHighlight(const TerminalRef& key);

    TerminalRef m_highlighted;
    bool m_highlightSet = false; // this page highlighted a connection
    bool m_copied = false;
    bool m_sorted = false;
};

// Builds the page's controls on its tab.
void BuildConnectionsPageForm(QWidget& tab, CElektrikDlg& page);
