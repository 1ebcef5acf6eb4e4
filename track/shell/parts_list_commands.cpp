/*
 * Opens, raises and closes the parts list window, of which m_pPartsListSheet allows one at a time.
 * OnItemsList sets the pointer, and the sheet clears it when it closes.
 */
#include "track/library/command_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/parts_list_sheet.h"
#include "track/shell/track_app.h"

void CTrackApp::RegisterPartsListCommands() {
    // On the plan route: without an active plan there is nothing to list.
    m_planCommands.On(ID_ITEMS_LIST, [this] { OnItemsList(); });
}

void CTrackApp::OnItemsList() {
    if (m_pPartsListSheet != nullptr) {
        m_pPartsListSheet->raise();
        m_pPartsListSheet->activateWindow();
        return;
    }
    if (m_pActiveDoc == nullptr)
        return;
    // Not deleted here: the sheet deletes itself after CloseSheet.
    m_pPartsListSheet = new CStuecklisteDlg(*this, *m_pActiveDoc, m_pMainFrame.get());
    m_pPartsListSheet->show();
    m_pPartsListSheet->activateWindow();
}

void CTrackApp::ClosePartsList() {
    if (m_pPartsListSheet != nullptr)
        m_pPartsListSheet->CloseSheet();
}
