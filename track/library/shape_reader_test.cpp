#include "track/library/shape_reader.h"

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
