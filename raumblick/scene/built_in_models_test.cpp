/*
 * Tests the built-in models from the style table to the finished scene nodes. The table tests
 * count and sample the rows, the reader tests feed text straight to ReadModelText, and the cache
 * tests run LoadModell on a temporary data folder and look at the scene graph, the messages and
 * ModelFilesRead. That counter belongs to the process, so the tests compare it with a value taken
 * beforehand. The last test loads the shipped files and holds them against the table.
 */
#include "raumblick/scene/built_in_models.h"

#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"

#include <cmath>
#include <fstream>
#include <set>
#include <gtest/gtest.h>
#include <sstream>

namespace raumblick {
namespace {

using platform::scene::NodeKind;

// Keeps just the text of each recorded message, in the order met, so a test can compare the whole
// list at once and fail on an extra message as well as on a missing one.
std::vector<std::string> Texts(const platform::MessageRecorder& r) {
    std::vector<std::string> out;
    for (const platform::Message& m : r.Messages())
        out.push_back(m.text);
    return out;
}

// One shape in the layout the reader takes.
std::string Shape(const std::string& colourLine, const std::vector<std::string>& points,
                  const std::vector<std::string>& faces) {
    // Every keyword and every list item gets a line of its own, because the reader goes line by
    // line. Empty lists are allowed; one case below uses an empty point list to show what carries
    // over from the shape before.
    std::string s = "Shape {\n material Material {\n" + colourLine + "\n }\n point [\n";
    for (const std::string& p : points)
        s += p + "\n";
    s += " ]\n coordIndex [\n";
    for (const std::string& f : faces)
        s += f + "\n";
    return s + " ]\n}\n";
}

const std::vector<std::string> kTriangle = {"0 0 0,", "1 0 0,", "0 1 0,"};

TEST(BuiltInModelTable, HoldsTheNamesAndRowsOfEveryModel) {
    const auto& files = ModelFiles();
    EXPECT_EQ(files.size(), 198u);
    // Unused numbers hold an empty string rather than null, so the entry can be compared and
    // printed like any other.
    for (int empty : {20, 179, 197})
        EXPECT_STREQ(files[static_cast<std::size_t>(empty)], "");
    EXPECT_STREQ(files[10], "prell.wrl");
    // Two numbers share one file here; the cache test relies on this pair to show that models are
    // kept by number.
    EXPECT_STREQ(files[152], files[192]);
    EXPECT_STREQ(files[196], "schiebe1.wrl");

    const auto rows = FaceSetStyles();
    // 672 style rows and the closing row. It is an ASSERT because rows.back() below needs a row.
    ASSERT_EQ(rows.size(), 673u);
    EXPECT_EQ(rows.back().model, kClosingModel);
    EXPECT_EQ(rows.back().red, 0);
    int textured = 0, negative = 0, withRows = 0, total = 0;
    // Stops before the closing row, whose number 1000 belongs to no model. Writing i + 1 < size
    // instead of i < size - 1 also keeps an empty span from wrapping round.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        textured += rows[i].texture != kNoTexture;
        negative += rows[i].red < 0;
        if (i > 0) {
            EXPECT_LE(rows[i - 1].model, rows[i].model) << "a model's rows stand together";
        }
    }
    for (int m = 0; m < kModelCount; ++m) {
        const ModelRows r = RowsOfModel(m);
        withRows += r.count > 0;
        total += r.count;
    }
    EXPECT_EQ(textured, 158);
    EXPECT_EQ(negative, 23);
    EXPECT_EQ(withRows, 184);
    // Together with the row count above this shows that no row is lost: a row with a model number
    // outside 0 to 197 would be found by no RowsOfModel call and leave the sum below 672.
    EXPECT_EQ(total, 672);

    const struct {
        int model, rows;
    } counts[] = {{0, 0}, {6, 4}, {9, 6}, {20, 0}, {60, 8}, {114, 0}, {124, 7}, {178, 2}, {191, 0}, {195, 5}};
    for (const auto& c : counts)
        EXPECT_EQ(RowsOfModel(c.model).count, c.rows) << "model " << c.model;
}

TEST(BuiltInModelTable, KeepsTheTellingRows) {
    const struct {
        int model, row;
        FaceSetStyle style;
    } cases[] = {
        {6, 0, {6, -0.3f, 0, 0, kNoTexture, 0, 0}},
        {6, 1, {6, 1, 1, 1, TextureRole::Clinker, 0.04f, 0}},
        {6, 2, {6, -0.5f, 0.5f, 0.5f, kNoTexture, 0, 0}},
        {10, 1, {10, 0.8f, 0.7f, 0.6f, kNoTexture, 0, 0}},
        {11, 0, {11, 0.45f, 0.45f, 0.45f, TextureRole::Plaster, 0.5f, 0}},
        {38, 1, {38, 0, 0.8f, 0.2f, kNoTexture, 0, 0}},
        {60, 7, {60, 1, 1, 1, TextureRole::Coal, 0.05f, 1}},
        {62, 0, {62, 1, 1, 1, TextureRole::Barrier, 0.02f, 0}},
        {157, 0, {157, -0.6f, 0.1f, 0.1f, kNoTexture, 0, 0}},
        {170, 0, {170, 0.9f, 0.78f, 0.4f, TextureRole::Plaster, 1, 0}},
        {190, 1, {190, 0.4f, 0.3f, 0.13f, TextureRole::Wood, 0.005f, 0}},
    };
    for (const auto& c : cases) {
        // The row index counts from the model's first row, so each case must name a model that has
        // rows; with first at -1 the index would wrap. The reference stays valid after the
        // temporary span is gone, since the span only views the table.
        const FaceSetStyle& s = FaceSetStyles()[static_cast<std::size_t>(RowsOfModel(c.model).first + c.row)];
        SCOPED_TRACE("model " + std::to_string(c.model) + " row " + std::to_string(c.row));
        // Catches an index that has run on into the next model: row 7 of model 60 is the last of
        // its 8.
        EXPECT_EQ(s.model, c.style.model);
        EXPECT_FLOAT_EQ(s.red, c.style.red);
        EXPECT_FLOAT_EQ(s.green, c.style.green);
        EXPECT_FLOAT_EQ(s.blue, c.style.blue);
        EXPECT_EQ(s.texture, c.style.texture);
        // Without a texture the scale and projection are not compared; the zeros in those cases
        // are fillers.
        if (s.texture != kNoTexture) {
            EXPECT_FLOAT_EQ(s.textureScale, c.style.textureScale);
            EXPECT_EQ(s.projection, c.style.projection);
        }
    }
}

TEST(BuiltInModelReader, ReadsTheLineFormAndItsFaults) {
    const std::string good = "diffuseColor 0.5 0.5 0.5";
    // lastPoints and lastIndices describe the last face set returned, with four indices per
    // triangle because the closing -1 is stored too. In the case without a colour line the second
    // shape adds one face to lists that were not cleared, hence 3 points and 4 + 4 = 8 indices.
    const struct {
        const char* name;
        std::string text;
        std::size_t faceSets;
        std::size_t lastPoints, lastIndices;
        std::vector<std::string> messages;
    } cases[] = {
        {"one shape", Shape(good, kTriangle, {"0,1,2,-1,"}), 1, 3, 4, {}},
        {"blank after each comma", Shape(good, kTriangle, {"0, 1, 2, -1,"}), 1, 3, 4, {}},
        {"blank before a comma", Shape(good, kTriangle, {"0 ,1,2,-1"}), 1, 3, 0, {"Fehler: coordIndex: m.wrl"}},
        {"three integers", Shape(good, kTriangle, {"0,1,2"}), 1, 3, 0, {"Fehler: coordIndex: m.wrl"}},
        {"a vertex of two numbers", Shape(good, {"0 0 0", "1 1"}, {"0,0,0,-1"}), 1, 1, 4,
         {"Fehler: m.wrl point"}},
        {"a face naming a vertex not held is left out", Shape(good, kTriangle, {"0,1,2,-1", "0,1,7,-1"}), 1, 3,
         4, {}},
        {"a material without a colour line keeps the lists",
         Shape(good, kTriangle, {"0,1,2,-1"}) + Shape("transparency 0", {}, {"1,2,0,-1"}), 2, 3, 8, {}},
        {"a malformed colour line stops the read",
         Shape(good, kTriangle, {"0,1,2,-1"}) + Shape("diffuseColor 1 x", kTriangle, {"0,1,2,-1"}), 1, 3, 4,
         {"Fehler: diffuseColor: m.wrl"}},
        {"Viewpoint opens a vertex list", "Viewpoint [\n1 2 3\n]\ncoordIndex [\n0,0,0,-1\n]\n", 1, 1, 4, {}},
        {"the end of the file inside a list", "Material {\ndiffuseColor 1 1 1\npoint [\n0 0 0\n", 0, 0, 0,
         {"Fehler: m.wrl point"}},
        {"no index list", "Material {\ndiffuseColor 1 1 1\n", 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::vector<std::string> messages;
        const std::vector<ModelFaceSet> sets = ReadModelText(in, "m.wrl", messages);
        EXPECT_EQ(messages, c.messages);
        ASSERT_EQ(sets.size(), c.faceSets);
        // Some cases expect no face set at all, and back() on an empty vector is undefined.
        if (!sets.empty()) {
            EXPECT_EQ(sets.back().points.size(), c.lastPoints);
            EXPECT_EQ(sets.back().indices.size(), c.lastIndices);
        }
    }
}

TEST(BuiltInModelReader, StopsListsAtTheirLimits) {
    // Each limit is tried exactly at its value and one past it: 6000 vertices, and 6250 faces of 4
    // indices, which make 25000. The message literals are split after \xFC because the following b
    // and e are hex digits and would be read as part of the escape.
    const struct {
        int points, faces;
        std::vector<std::string> messages;
    } cases[] = {
        {6000, 1, {}},
        {6001, 1, {"MAX_INDEXFACESET \xFC"
                   "berschritten: m.wrl"}},
        {3, 6250, {}},
        {3, 6251, {"MAX_INDEX \xFC"
                   "berschritten: m.wrl"}},
    };
    for (const auto& c : cases) {
        std::string text = "Material {\ndiffuseColor 1 1 1\n}\npoint [\n";
        for (int i = 0; i < c.points; ++i)
            text += "1 2 3,\n";
        text += "]\ncoordIndex [\n";
        for (int i = 0; i < c.faces; ++i)
            text += "0,1,2,-1,\n";
        text += "]\n";
        std::istringstream in(text);
        std::vector<std::string> messages;
        const auto sets = ReadModelText(in, "m.wrl", messages);
        EXPECT_EQ(messages, c.messages) << c.points << " points, " << c.faces << " faces";
        ASSERT_EQ(sets.size(), 1u);
        // Items past the limit are dropped while those before it stay: 6001 points leave 6000, and
        // 6251 faces leave 6250 * 4 = 25000 indices.
        EXPECT_EQ(sets[0].points.size(), static_cast<std::size_t>(std::min(c.points, kMaxModelVertices)));
        EXPECT_EQ(sets[0].indices.size(), static_cast<std::size_t>(std::min(c.faces, 6250) * 4));
    }
}

TEST(BuiltInModelReader, ProjectsTextureCoordinatesTwoWays) {
    // With scale 0.04 the side projection gives u = (10 + 15) * 0.04 = 1.0 and v = 5 * 0.04 = 0.2;
    // the other gives u = 10 * 0.04 = 0.4 and v = (5 + 15) * 0.04 = 0.8.
    const std::vector<platform::scene::Vec3> point = {{10, 5, 15}};
    const std::vector<float> side = ModelTexCoords(point, 0.04f, 0);
    const std::vector<float> top = ModelTexCoords(point, 0.04f, 1);
    ASSERT_EQ(side.size(), 2u);
    EXPECT_FLOAT_EQ(side[0], 1.0f);
    EXPECT_FLOAT_EQ(side[1], 0.2f);
    EXPECT_FLOAT_EQ(top[0], 0.4f);
    EXPECT_FLOAT_EQ(top[1], 0.8f);
}

// A data folder of its own per test: the process keeps what it read per folder.
struct ModelFolder {
    platform::TestFolder folder;
    ModelFolder() { std::filesystem::create_directories(folder.Path() / "Models"); }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // following LoadModell opens the file.
        std::ofstream(folder.Path() / "Models" / name) << text;
    }
    LoadOptions Options() const {
        LoadOptions o;
        o.dataFolder = folder.Path();
        return o;
    }
};

// The colours of the face sets in a model's group, in order, as its first placement draws them.
std::vector<std::array<float, 3>> FaceSetColours(const platform::scene::Scene& scene, platform::scene::NodeHandle group) {
    std::vector<std::array<float, 3>> colours;
    // Walk can meet a face set again through each instance of its group; the set lets only the
    // first visit count. Face sets of other groups are passed over by the parent check, so a scene
    // may hold several models.
    std::set<platform::scene::NodeHandle> seen;
    for (const platform::scene::VisitedNode& v : scene.Walk())
        if (v.node->kind == NodeKind::FaceSet && v.node->parent == group && seen.insert(v.node->handle).second)
            colours.push_back({v.colour[0], v.colour[1], v.colour[2]});
    return colours;
}

TEST(BuiltInModelCache, BuildsOnceAndPlacesInstancesAfterwards) {
    platform::MessageRecorder messages;
    ModelFolder data;
    const std::string two = Shape("diffuseColor 1 1 1", kTriangle, {"0,1,2,-1"});
    data.Write("PRELL.WRL", two + two + two); // found whatever its case; three lists, two rows
    data.Write("ma1lok2.wrl", two);
    const LoadOptions options = data.Options();
    CRaumblickDoc doc;
    // Taken as a starting value because other tests in the same process may already have read
    // files.
    const std::size_t before = ModelFilesRead();
    const auto group = LoadModell(doc, options, 10);
    ASSERT_NE(group, 0u);
    EXPECT_EQ(doc.m_scene.Find(group)->kind, NodeKind::Group);
    const auto again = LoadModell(doc, options, 10);
    EXPECT_EQ(doc.m_scene.Find(again)->kind, NodeKind::Use);
    EXPECT_EQ(doc.m_scene.Find(again)->used, group);
    EXPECT_EQ(ModelFilesRead(), before + 1);
    // The list beyond the model's two rows keeps its last row.
    const std::vector<std::array<float, 3>> colours = FaceSetColours(doc.m_scene, group);
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_FLOAT_EQ(colours[0][0], 0.2f);
    EXPECT_FLOAT_EQ(colours[1][0], 0.8f);
    EXPECT_FLOAT_EQ(colours[2][0], 0.8f);

    // Two numbers of one file are two models.
    const auto first = LoadModell(doc, options, 152);
    const auto second = LoadModell(doc, options, 192);
    EXPECT_NE(first, second);
    EXPECT_EQ(doc.m_scene.Find(second)->kind, NodeKind::Group);
    // One read for model 10 and one each for 152 and 192: the shared file is read again for the
    // second number.
    EXPECT_EQ(ModelFilesRead(), before + 3);

    // A new document builds its own group from what the process read.
    CRaumblickDoc other;
    EXPECT_EQ(other.m_scene.Find(LoadModell(other, options, 10))->kind, NodeKind::Group);
    EXPECT_EQ(ModelFilesRead(), before + 3);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST(BuiltInModelCache, TellsWhatIsMissingAndTriesAgain) {
    platform::MessageRecorder messages;
    ModelFolder data;
    const LoadOptions options = data.Options();
    CRaumblickDoc doc;
    // Three different failures: model 4 has a file name but no rows, 20 has neither, and 11 has
    // rows but its file is not there yet.
    EXPECT_EQ(LoadModell(doc, options, 4), 0u);
    EXPECT_EQ(LoadModell(doc, options, 20), 0u);
    EXPECT_EQ(LoadModell(doc, options, 11), 0u);
    data.Write("pfeiler.wrl", Shape("diffuseColor 1 1 1", kTriangle, {"0,1,2,-1"}));
    // A file that did not open is not remembered as a failure, so the same call succeeds once the
    // file exists, and adds no message.
    EXPECT_NE(LoadModell(doc, options, 11), 0u);
    EXPECT_EQ(Texts(messages), (std::vector<std::string>{"Modelldaten nicht gefunden: baum1.wrl",
                                                         "Modelldaten nicht gefunden: ",
                                                         "VMRL-Datei kann nicht ge\xF6"
                                                         "ffnet werden: pfeiler.wrl"}));
}

TEST(BuiltInModelCache, AFileWithoutFaceSetsIsNotReadAgain) {
    platform::MessageRecorder messages;
    ModelFolder data;
    data.Write("kran.wrl", "Material {\ndiffuseColor 1 x\n");
    const LoadOptions options = data.Options();
    CRaumblickDoc doc;
    const std::size_t before = ModelFilesRead();
    // The malformed colour line ends the read before any face set. The model still counts as
    // built, so the second call places an instance and the message appears once.
    const auto group = LoadModell(doc, options, 24);
    const auto again = LoadModell(doc, options, 24);
    EXPECT_EQ(doc.m_scene.Find(again)->used, group);
    EXPECT_EQ(ModelFilesRead(), before + 1);
    EXPECT_EQ(Texts(messages), std::vector<std::string>{"Fehler: diffuseColor: kran.wrl"});
}

TEST(BuiltInModelCache, NegativeRedTurnsWhiteInTheThirdTextureSet) {
    platform::MessageRecorder messages;
    ModelFolder data;
    data.Write("dach2.wrl", Shape("diffuseColor 1 1 1", kTriangle, {"0,1,2,-1"}));
    data.Write("prell.wrl", Shape("diffuseColor 1 1 1", kTriangle, {"0,1,2,-1"}));
    const LoadOptions options = data.Options();
    for (bool third : {false, true}) {
        // A new document for each pass, because a scene that already holds the group would return
        // an instance instead of building it with the other texture set.
        CRaumblickDoc doc;
        doc.m_textureSet3 = third;
        const auto roof = FaceSetColours(doc.m_scene, LoadModell(doc, options, 156));
        const auto stop = FaceSetColours(doc.m_scene, LoadModell(doc, options, 10));
        ASSERT_EQ(roof.size(), 1u);
        // Outside the third set the negative red is drawn as its positive amount, 0.6.
        EXPECT_EQ(roof[0], third ? (std::array<float, 3>{1, 1, 1}) : (std::array<float, 3>{0.6f, 0.1f, 0.1f}));
        EXPECT_EQ(stop[0], (std::array<float, 3>{0.2f, 0.2f, 0.2f})) << "the same in every set";
    }
}

TEST(BuiltInModelCache, EveryShippedModelLoadsWithOneFaceSetPerRow) {
    platform::MessageRecorder messages;
    LoadOptions options;
    options.dataFolder = BRAMBEL_DATA_DIR;
    CRaumblickDoc doc;
    for (int m = 0; m < kModelCount; ++m) {
        const int rows = RowsOfModel(m).count;
        // LoadModell reports a number without rows to the user, which would break the check for no
        // messages at the end.
        if (rows == 0)
            continue;
        const auto group = LoadModell(doc, options, m);
        ASSERT_NE(group, 0u) << ModelFiles()[static_cast<std::size_t>(m)];
        // A surplus face set would quietly reuse the last row's style, so only this count reveals
        // a file and table that disagree.
        EXPECT_EQ(FaceSetColours(doc.m_scene, group).size(), static_cast<std::size_t>(rows))
            << ModelFiles()[static_cast<std::size_t>(m)];
    }
    EXPECT_EQ(Texts(messages), std::vector<std::string>{});
}

} // namespace
} // namespace raumblick
