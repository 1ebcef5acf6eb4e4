// The properties page of own symbols: alone for Create symbol, its presets shown, the user's
// fields taken on OK, the names made fit for the own-symbol file.

#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

namespace {

using M = CMySymbolDlg;

// Gives each test a document with one marked legend element, from which a symbol can be created.
class MySymbolPageTest : public PlanTest {
protected:
    MySymbolPageTest() {
        AddDef(2001, "Beschrift", "", "", "F", 0, 0, "Legend\n", "ASabc,#\n", 0);
        // The symbol maps are rebuilt after the definition is added and before an element with key
        // 2001 is placed.
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
        CGleis* legend = doc.AddElement(2001, 10.0f, 20.0f, 0.0f, 0, 0, 0);
        // The mark is set directly on the element, so the document has to count its marked
        // elements again.
        legend->m_bMarked = true;
        doc.CountMarked();
    }
    CTrackDoc doc;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
};

} // namespace

// Runs the page through the document's own command with scripted answers, once with OK and once
// with Cancel.
TEST_F(MySymbolPageTest, CreateSymbolTakesTheFieldsOfThePage) {
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    // The answers must be queued before the command runs, because the dialog opens inside
    // OnCreateSymbol.
    runner.Push({M::kId, {{M::kText, "Station sign"}, {M::kItemNumber, "S1"}}, platform::IDOK});
    const uint16_t key = doc.OnCreateSymbol();
    ASSERT_EQ(runner.Records().size(), 1u);
    // The script types no size, so 10 is the preset the page was opened with.
    EXPECT_EQ(runner.Records()[0].shown.at(M::kSize), "10");
    ASSERT_NE(key, 0);
    const CGleisDef* def = app().FindGleisDef(key);
    ASSERT_NE(def, nullptr);
    // The typed text has no line end; the created definition's text has one.
    EXPECT_EQ(def->m_strText, "Station sign\n");
    EXPECT_EQ(def->m_strSecondName, "S1");
    // rfind with position 0 matches only at the start, so this compares the beginning of the
    // description and leaves the rest open.
    EXPECT_EQ(def->m_strDescription.rfind("C0,0,0.00,PASabc,C", 0), 0u);

    runner.Push({M::kId, {}, platform::IDCANCEL});
    // The free number is noted before the cancelled run and must be the same afterwards:
    // cancelling returns 0 and uses up no number.
    const uint16_t free = app().FindFreeOwnNumber();
    EXPECT_EQ(doc.OnCreateSymbol(), 0);
    EXPECT_EQ(app().FindFreeOwnNumber(), free);
}

// Each case types into one control and reads back one field through a pointer to member. The 80
// letters check the cut to 75, and "1,2" checks that the description keeps its comma.
TEST(MySymbolPage, StoredNamesFitTheOwnSymbolFile) {
    struct Case {
        int control;
        std::string typed;
        std::string stored;
        std::string ModelSymbolFields::*field;
    } const cases[] = {
        {M::kItemNumber, "A,B", "A B", &ModelSymbolFields::secondName},
        {M::kBrief, "one,two,three,four", "one two thre", &ModelSymbolFields::designation},
        {M::kModelFile, "a,b.fwk", "a b.fwk", &ModelSymbolFields::modelFile},
        {M::kText, "1,2", "1,2", &ModelSymbolFields::text}, // the text line may hold commas
        {M::kText, std::string(80, 'x'), std::string(75, 'x'), &ModelSymbolFields::text},
    };
    for (const Case& c : cases) {
        // A new dialog for each case keeps earlier input out of the next one.
        CMySymbolDlg dlg;
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({M::kId, {{c.control, c.typed}}, platform::IDOK});
        ASSERT_EQ(dlg.Run(), platform::IDOK) << c.typed;
        EXPECT_EQ(dlg.Values().fields.*c.field, c.stored) << c.typed;
    }
}

TEST(MySymbolPage, ChoicesOnlyForSymbolsWithoutEnds) {
    MySymbolValues values;
    values.fields.alignToGrade = true;
    CMySymbolDlg symbol(values);
    EXPECT_EQ(symbol.Values().caption, "Properties");
    EXPECT_TRUE(symbol.ChoicesShown());
    symbol.SetFrame(true);
    EXPECT_FALSE(symbol.Values().fields.alignToGrade);
    symbol.SetAlign(true);
    EXPECT_FALSE(symbol.Values().fields.frameElement);
    {
        // both ticked: the grade wins
        platform::ScriptedRunner runner;
        platform::ScopedModalRunner scope(runner);
        runner.Push({M::kId, {{M::kAlign, "1"}, {M::kFrame, "1"}, {M::kSize, "21"}}, platform::IDOK});
        // The refused size also leaves the ticks of this run unstored, as the page takes over its
        // fields only when all are accepted.
        EXPECT_EQ(symbol.Run(), platform::IDCANCEL); // size out of range
        runner.Push({M::kId, {{M::kAlign, "1"}, {M::kFrame, "1"}}, platform::IDOK});
        ASSERT_EQ(symbol.Run(), platform::IDOK);
        EXPECT_TRUE(symbol.Values().fields.alignToGrade);
        EXPECT_FALSE(symbol.Values().fields.frameElement);
    }

    // The first dialog holds its own copy of the values, so changing them here affects only the
    // second one.
    values.endCount = 2;
    values.fields.modelFile = "bto";
    CMySymbolDlg track(values);
    EXPECT_FALSE(track.ChoicesShown());
    EXPECT_FALSE(track.ModelFileEditable());
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    runner.Push({M::kId, {}, platform::IDOK});
    ASSERT_EQ(track.Run(), platform::IDOK);
    // With two ends the exchange passes over both check boxes, so the record of shown controls has
    // no entry for them.
    EXPECT_EQ(runner.Records()[0].shown.count(M::kAlign), 0u);
    EXPECT_EQ(track.PreviewDefinition()->m_nKey, 55000);
    EXPECT_EQ(track.PreviewDefinition()->m_strKind, "A");
}
