// The own-symbol page of Create symbol: the presets shown, the user's fields taken on OK.

#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/own_symbol_page_dlg.h"
#include "track/document/plan_test_fixture.h"

namespace {

class OwnSymbolPageTest : public PlanTest {
protected:
    OwnSymbolPageTest() {
        AddDef(2001, "Beschrift", "", "", "F", 0, 0, "Legend\n", "ASabc,#\n", 0);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
        CGleis* legend = doc.AddElement(2001, 10.0f, 20.0f, 0.0f, 0, 0, 0);
        legend->m_bMarked = true;
        doc.CountMarked();
    }
    CTrackDoc doc;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
};

} // namespace

TEST_F(OwnSymbolPageTest, TheSymbolTakesTheFieldsOfThePage) {
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    runner.Push({COwnSymbolPageDlg::kId,
                 {{COwnSymbolPageDlg::kText, "Station sign"}, {COwnSymbolPageDlg::kSecondName, "S1"}},
                 platform::IDOK});
    const uint16_t key = doc.OnCreateSymbol();
    ASSERT_EQ(runner.Records().size(), 1u);
    ASSERT_NE(key, 0);
    const CGleisDef* def = app().FindGleisDef(key);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strText, "Station sign\n");
    EXPECT_EQ(def->m_strSecondName, "S1");
    EXPECT_EQ(def->m_strDescription.rfind("C0,0,0.00,PASabc,C", 0), 0u);

    runner.Push({COwnSymbolPageDlg::kId, {}, platform::IDCANCEL});
    const uint16_t free = app().FindFreeOwnNumber();
    EXPECT_EQ(doc.OnCreateSymbol(), 0);
    EXPECT_EQ(app().FindFreeOwnNumber(), free);
}
