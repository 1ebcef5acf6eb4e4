// The "Create module" dialog's values: what it starts with, what it hands back and what it
// refuses.

#include "track/dialogs/create_module_dlg.h"
#include "track/document/plan_test_fixture.h"

#include <map>

namespace {

// Control values by id, read or written as the dialog exchanges them.
class MapExchange : public platform::DataExchange {
public:
    explicit MapExchange(bool saving) : m_saving(saving) {}
    bool Saving() const override { return m_saving; }
    void Text(int, std::string&) override {}
    void Int(int id, int& value) override {
        m_saving ? void(value = int(values.at(id))) : void(values[id] = value);
    }
    void Float(int id, float& value) override {
        m_saving ? void(value = values.at(id)) : void(values[id] = value);
    }
    void Check(int, int&) override {}
    void Radio(int, int&) override {}
    void Fail(int id, const std::string&) override {
        failedAt = id;
        m_failed = true;
    }
    std::map<int, float> values;
    int failedAt = 0;

private:
    bool m_saving;
};

} // namespace

TEST(CreateModuleDlg, StartsWithItsDefaultsAndRefusesValuesOutOfRange) {
    CreateModuleValues start;
    start.profiles = {"A,600,250,50", "B,700,250,50"};
    CCreateModuleDlg dlg(start);
    MapExchange shown(false);
    dlg.DoDataExchange(shown);
    using D = CCreateModuleDlg;
    EXPECT_EQ(shown.values,
              (std::map<int, float>{
                  {D::kLeft, 0}, {D::kRight, 0}, {D::kShapes, 0}, {D::kLength, 1000}, {D::kBend, 10}}));

    struct Case {
        int id;
        float value;
        int failedAt; // 0: taken
    } cases[] = {
        {D::kLength, 50, 0},          {D::kLength, 10000, 0},
        {D::kLength, 49, D::kLength}, {D::kLength, 10001, D::kLength},
        {D::kBend, 180, 0},           {D::kBend, 180.5f, D::kBend},
        {D::kBend, -1, D::kBend},     {D::kRight, 1, 0},
        {D::kRight, 2, D::kRight},    {D::kShapes, 5, 0},
        {D::kShapes, 6, D::kShapes},
    };
    for (const Case& c : cases) {
        CCreateModuleDlg edited(start);
        MapExchange read(true);
        read.values = shown.values;
        read.values[c.id] = c.value;
        edited.DoDataExchange(read);
        EXPECT_EQ(read.failedAt, c.failedAt) << c.id << " " << c.value;
        if (c.failedAt == 0 && c.id == D::kRight) {
            EXPECT_EQ(edited.Values().right, 1);
        }
    }
}

TEST(CreateModuleDlg, ListsDescriptionsAndTheSixShapes) {
    ScopedTrackApp<CTrackDocApp> app;
    EXPECT_EQ(ProfileDescription("Muster-eben-2gl.,600,250,50"), "Muster-eben-2gl.");
    const std::vector<std::string> shapes = ModuleShapeNames();
    ASSERT_EQ(shapes.size(), 6u);
    EXPECT_EQ(shapes[0], "Straight module, front alignment");
    EXPECT_EQ(shapes[5], "Bowed module, curved framework sides");
}
