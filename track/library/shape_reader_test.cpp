#include "track/library/shape_reader.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

LibParams Params() {
    LibParams p{};
    p['b' - 'a'] = 12.0f;
    p['p' - 'a'] = 7.0f;
    return p;
}

TEST(ShapeReaderTest, DescriptionNumberRule) {
    const std::pair<const char*, double> cases[] = {{"12.5x,", 12.5}, {"-3,", -3},    {"3-,", -3},
                                                    {",", 0},         {"", 0},        {"1e3", 13},
                                                    {"0.125", 0.125}, {"1.2.3", 1.23}};
    for (auto [in, out] : cases)
        EXPECT_NEAR(ParseDescriptionNumber(in), out, 1e-9) << in;
}

TEST(ShapeReaderTest, NumberArgsReadParametersAndMovePastComma) {
    LibParams p = Params();
    ShapeCursor c{"b,-b,-p,2.5,7"};
    EXPECT_FLOAT_EQ(ReadNumberArg(c, p), 12.0f);
    EXPECT_FLOAT_EQ(ReadNumberArg(c, p), -12.0f);
    EXPECT_FLOAT_EQ(ReadNumberArg(c, p), -7.0f);
    EXPECT_FLOAT_EQ(ReadNumberArg(c, p), 2.5f);
    EXPECT_EQ(c.pos, 12u);
    EXPECT_FLOAT_EQ(ReadNumberArg(c, p), 7.0f); // last field without comma
    EXPECT_TRUE(c.AtEnd());
    EXPECT_FLOAT_EQ(ReadNumberArg(c, p), 0.0f); // at the end: empty field
}

TEST(ShapeReaderTest, AngleArgs) {
    LibParams p = Params();
    const float k = 0.01745329f;
    const std::pair<const char*, float> cases[] = {
        {"p,", 180 * k}, {"p+,", 90 * k},  {"p-,", -90 * k}, {"px,", 180 * k},  {"-p,", -7 * k},
        {"b,", 12 * k},  {"-b,", -12 * k}, {"30,", 30 * k},  {"-45,", -45 * k}, {"p", 180 * k}};
    for (auto [in, out] : cases) {
        ShapeCursor c{in};
        EXPECT_FLOAT_EQ(ReadAngleArg(c, p), out) << in;
        EXPECT_TRUE(c.AtEnd()) << in;
    }
}

TEST(ShapeReaderTest, IntegerTextAndFieldLength) {
    ShapeCursor c{"-12,99999999999,x7,abc\xA1"
                  "d,tail"};
    EXPECT_EQ(ReadIntegerArg(c), -12);
    EXPECT_EQ(ReadIntegerArg(c), INT32_MAX);
    EXPECT_EQ(ReadIntegerArg(c), 0);
    EXPECT_EQ(ReadTextArg(c), "abc\xA1"
                              "d");
    ShapeCursor f{"abc;rest"};
    EXPECT_EQ(ReadFieldLength(f, ';'), 3);
    EXPECT_EQ(f.pos, 4u);
    EXPECT_EQ(ReadFieldLength(f, ';'), 0xFFFF);
    EXPECT_EQ(f.pos, 4u);
}

} // namespace

namespace {

// Each command reader consumes exactly its command's fields: the cursor stops where the next
// command starts, whichever interpreter reads it.
TEST(ShapeReaderTest, CommandReadersStopAtTheNextCommand) {
    const LibParams p = Params();
    struct Case {
        const char* name;
        const char* text; // the fields after the command letter, then "L9,"
        std::function<void(ShapeCursor&)> read;
    };
    const Case cases[] = {
        {"place", "p+,b,-30,L9,",
         [&](ShapeCursor& c) {
             const PlaceArgs a = ReadPlaceArgs(c, p);
             EXPECT_FLOAT_EQ(a.distance, 12.0f);
             EXPECT_FLOAT_EQ(a.turn2, -30 * 0.01745329f);
         }},
        {"stroke at an end", "p-,b,L9,",
         [&](ShapeCursor& c) {
             const StrokeArgs a = ReadStrokeArgs(c, p);
             EXPECT_TRUE(a.endStroke);
             EXPECT_FLOAT_EQ(a.length, 12.0f);
         }},
        {"stroke", "0,40,L9,", [&](ShapeCursor& c) { EXPECT_FALSE(ReadStrokeArgs(c, p).endStroke); }},
        {"arc", "90,500,L9,", [&](ShapeCursor& c) { EXPECT_FLOAT_EQ(ReadArcArgs(c, p).radius, 500); }},
        {"picture with name", "40,30,0,1,bild.bmp,L9,",
         [&](ShapeCursor& c) { EXPECT_EQ(ReadPictureArgs(c, p).name, "bild.bmp"); }},
        {"picture without name", "40,30,0,2,L9,",
         [&](ShapeCursor& c) { EXPECT_EQ(ReadPictureArgs(c, p).name, ""); }},
        {"fill value", "255,L9,", [&](ShapeCursor& c) { EXPECT_EQ(ReadFillArgs(c, false).value, 255); }},
        {"negative fill, full", "-12,L9,",
         [&](ShapeCursor& c) { EXPECT_EQ(ReadFillArgs(c, true).value, -12); }},
        {"vertex only", "L9,", [&](ShapeCursor& c) { EXPECT_FALSE(ReadFillArgs(c, true).hasValue); }},
        {"mast with kind", "c40,L9,",
         [&](ShapeCursor& c) {
             const MastArgs a = ReadMastArgs(c, p, true);
             EXPECT_EQ(a.kind, 3);
             EXPECT_FLOAT_EQ(a.length, 40);
         }},
        {"mast length from a parameter", "b,L9,",
         [&](ShapeCursor& c) { EXPECT_FLOAT_EQ(ReadMastArgs(c, p, true).length, 12.0f); }},
        {"light mast", "b40,L9,", [&](ShapeCursor& c) { EXPECT_EQ(ReadMastArgs(c, p, false).kind, 0); }},
        {"text with font", "Abc,-2.5 400 0 #1Sans,L9,",
         [&](ShapeCursor& c) {
             const TextArgs a = ReadTextArgs(c);
             EXPECT_EQ(a.text, "Abc");
             EXPECT_EQ(a.font, "-2.5 400 0 #1Sans");
         }},
        {"text alone", "Abc,L9,", [&](ShapeCursor& c) { EXPECT_FALSE(ReadTextArgs(c).hasFont); }},
        {"terminal", "1,100,0,0,,Left,L9,",
         [&](ShapeCursor& c) {
             const TerminalArgs a = ReadTerminalArgs(c, p);
             EXPECT_FLOAT_EQ(a.kind1, 100);
             EXPECT_EQ(a.name, "Left");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeCursor cursor{c.text};
        c.read(cursor);
        EXPECT_EQ(cursor.text.substr(cursor.pos), "L9,");
    }
}

TEST(ShapeReaderTest, FontFields) {
    struct Case {
        const char* field;
        int fields;
        int justification;
        bool upright;
        const char* face;
    };
    const Case cases[] = {
        {"-2.5 700 1 #2Sans", 4, 2, false, "Sans"}, {"-2.5 400 0 =0Serif", 4, 0, true, "Serif"},
        {"-2.5 400 0 #Sans", 4, 1, false, "#Sans"}, // no digit: the face stays as written
        {"-2.5 400 0 #9Mono", 4, 2, false, "Mono"}, {"-3", 1, 1, false, ""},
    };
    for (const Case& c : cases) {
        const FontField f = ParseFontField(c.field);
        EXPECT_EQ(f.fields, c.fields) << c.field;
        EXPECT_EQ(f.justification, c.justification) << c.field;
        EXPECT_EQ(f.upright, c.upright) << c.field;
        EXPECT_EQ(f.face, c.face) << c.field;
    }
    EXPECT_FALSE(ParseFontField("x").present);
}

TEST(ShapeReaderTest, RepeatJumpsBackUntilTheCountIsUsed) {
    ShapeCursor c{"3,L1,R"};
    RepeatState repeat;
    repeat.Step(c); // the first R reads the count
    const std::size_t body = c.pos;
    EXPECT_EQ(body, 2u);
    int jumps = 0;
    for (int i = 0; i < 5 && (i == 0 || repeat.active); ++i) {
        c.pos = 6; // at the closing R
        repeat.Step(c);
        if (c.pos == body)
            ++jumps;
    }
    EXPECT_EQ(jumps, 2); // the body runs three times
    EXPECT_FALSE(repeat.active);
}

} // namespace
