#pragma once
// The properties page of an own symbol: item number, description, brief description, size in
// the symbol bar, model file, and for symbols without ends whether they follow the grade of a
// track or are a frame element, with a preview of the symbol. It is the last page of the
// new-track wizard and runs alone for the symbols made from marked elements or model files
// (caption "Properties" unless the caller names another). Values in, values out.

#include "platform/ui/dialog.h"
#include "track/library/model_file_symbols.h"

#include <functional>
#include <memory>
#include <string>

class CGleisDef;
class QWidget;
namespace platform {
class QtModalRunner;
}

struct MySymbolValues {
    ModelSymbolFields fields;
    std::string shape; // the description the preview draws
    int endCount = 0;  // a symbol with ends offers neither grade nor frame choice
    std::string caption = "Properties";
};

class CMySymbolDlg : public platform::Dialog {
public:
    static constexpr int kId = 202;
    static constexpr int kItemNumber = 301, kText = 299, kBrief = 300, kSize = 302, kModelFile = 303;
    static constexpr int kAlign = 582, kFrame = 560, kBrowse = 207, kPreview = 518;
    // The longest texts the name and text lines of the own-symbol file take.
    static constexpr int kItemNumberMax = 10, kTextMax = 75, kBriefMax = 12, kModelFileMax = 30;

    explicit CMySymbolDlg(const MySymbolValues& values = {});
    int Run() { return DoModal(); }
    MySymbolValues Values() const { return m_values; }
    void SetValues(const MySymbolValues& values) { m_values = values; }
    MySymbolValues& Edited() { return m_values; }

    // The choices are shown only for symbols without ends; ticking one clears the other.
    bool ChoicesShown() const { return m_values.endCount == 0; }
    void SetAlign(bool on);
    void SetFrame(bool on);
    // A model file can be chosen unless the field holds a wizard piece's appearance code.
    bool ModelFileEditable() const;
    // The definition the preview draws (key 55000, kind "A").
    std::unique_ptr<CGleisDef> PreviewDefinition() const;

    // Storing replaces commas in the three names by blanks (they separate the fields of the
    // name line) and cuts every text to its longest length.
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    MySymbolValues m_values;
};

// Puts the page's controls into `page`; each control's object name is idOf(control id).
void BuildMySymbolControls(QWidget& page, CMySymbolDlg& dlg, const std::function<int(int)>& idOf);
// Fills the controls from the page's values again (the preview and what is enabled).
void RefreshMySymbolControls(QWidget& page, CMySymbolDlg& dlg, const std::function<int(int)>& idOf);
// Registers the window form of the page running alone.
void RegisterMySymbolForm(platform::QtModalRunner& runner);
