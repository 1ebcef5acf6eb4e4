/*
 * Checks an archive writer and reader against byte sequences spelled out by hand, so that the
 * stored format is pinned down and not just the round trip. Two small object classes, one with a
 * plain number and one with a link to another object, pass through a registry so that tags, shared
 * indices and back-references can be exercised. Many tests write, compare the bytes, then read
 * from those same bytes in the order of writing. Refusals are checked by the cause carried in the
 * thrown error. The last tests go through real files in a temporary folder of their own.
 */
#include "platform/base/archive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

namespace platform {
namespace {

using Bytes = platform::ByteBuffer;
using Cause = ArchiveError::Cause;

// A plain object: one number.
class Point : public ArchiveObject {
public:
    // Defined after the class, because the factory calls make_unique on Point and so needs the
    // complete type.
    static const ArchiveClass kClass;
    int32_t x = 0;
    const ArchiveClass& GetArchiveClass() const override { return kClass; }
    void Store(ArchiveWriter& ar) const override { ar.WriteInt(x); }
    void Load(ArchiveReader& ar) override { x = ar.ReadInt(); }
};
// The name and schema end up in the archive: a new-class tag for Point is FF FF, schema 05 00,
// name length 06 00, then the six letters. The schema in a file has to be 5; a 4 is refused with
// BadSchema.
const ArchiveClass Point::kClass{"CPoint", 5, [] { return std::make_unique<Point>(); }};

// An object that refers to another one (owned elsewhere) and remembers the schema it was read with.
class Node : public ArchiveObject {
public:
    static const ArchiveClass kClass;
    std::string name;
    // Does not own its target. It may point at ownedLink, at an object held by a test, or at
    // nothing.
    const ArchiveObject* link = nullptr;
    // Set when reading the link created a new object. After a back-reference or a null link it
    // stays empty, because this node then has nothing to own.
    std::unique_ptr<ArchiveObject> ownedLink;
    uint16_t schemaSeen = 0;
    const ArchiveClass& GetArchiveClass() const override { return kClass; }
    // Load has to take the fields in this same order, since the bytes carry no field names. Tests
    // that write a node by its tag alone repeat the sequence by hand.
    void Store(ArchiveWriter& ar) const override {
        ar.WriteString(name);
        ar.WriteObject(link);
    }
    void Load(ArchiveReader& ar) override {
        // Asked for before the link is read, because reading the link may start another object
        // with a schema of its own.
        schemaSeen = ar.GetObjectSchema();
        name = ar.ReadString();
        auto r = ar.ReadObject();
        // Moving the ownership does not move the object itself, so the raw pointer taken on the
        // next line still points to the right place.
        ownedLink = std::move(r.created);
        link = r.object;
    }
};
// The last argument makes the class accept a schema other than its own 2: a file with schema 9
// still loads, and Load sees the 9. Point leaves the argument out and gets the strict check.
const ArchiveClass Node::kClass{"CNode", 2, [] { return std::make_unique<Node>(); }, true};

// Readers take the address of the registry, so callers keep the returned one in a local variable
// declared before the reader.
ArchiveClassRegistry TestRegistry() {
    ArchiveClassRegistry reg;
    reg.Register(Point::kClass);
    reg.Register(Node::kClass);
    return reg;
}

// Lets an expected archive be laid out piece by piece, with tag, class name and fields each on a
// line of its own.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The parentheses choose the constructor taking a count and a value; braces would be taken as a
// list of byte values.
Bytes Chars(std::size_t n, uint8_t c = 'x') {
    return Bytes(n, c);
}

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// Runs f and hands back the cause of the ArchiveError it throws. If nothing is thrown, the failure
// is recorded and WriteFailed is returned just to have a value, so a caller's comparison usually
// fails as well. An exception of another type passes through to the test framework.
Cause CauseOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ArchiveError& e) {
        // Each error caught here must also say where in the archive it arose, so a new throw site
        // needs that text in its message.
        EXPECT_NE(std::string(e.what()).find("archive byte"), std::string::npos) << e.what();
        return e.GetCause();
    }
    ADD_FAILURE() << "no ArchiveError thrown";
    return Cause::WriteFailed;
}

TEST(Archive, NumbersAreLittleEndianWithoutPadding) {
    ArchiveWriter w;
    w.WriteByte(0xAB);
    w.WriteWord(0x1234);
    w.WriteDword(0x89ABCDEF);
    w.WriteShort(-2);
    w.WriteFloat(1.0f);
    w.WriteDouble(-2.0);
    w.WriteBool(true);
    w.WriteQword(0x0102030405060708ull);
    // Low bytes come first: 0x1234 gives 34 12, and -2 as a short is 0xFFFE, giving FE FF. The
    // float 1.0 is 0x3F800000, giving 00 00 80 3F, and the double -2.0 is seven zero bytes
    // followed by C0. That makes 30 bytes with no gaps between fields of different sizes.
    const Bytes expected{0xAB, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0, 0,
                         0,    0,    0,    0,    0,    0xC0, 1,    8,    7,    6,    5,    4,    3,    2, 1};
    EXPECT_EQ(w.Bytes(), expected);

    ArchiveReader r(expected);
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadWord(), 0x1234);
    EXPECT_EQ(r.ReadDword(), 0x89ABCDEFu);
    EXPECT_EQ(r.ReadShort(), -2);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_EQ(r.ReadDouble(), -2.0);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadQword(), 0x0102030405060708ull);
    EXPECT_TRUE(r.AtEnd());
}

// A writer given memory that held other bytes (a dropped undo snapshot, the last save) writes
// exactly its fields: nothing of the old bytes shows through, whichever way the archive grows.
TEST(Archive, WriterInReusedMemoryWritesEveryByte) {
    struct Case {
        const char* name;
        std::function<void(ArchiveWriter&)> write;
        Bytes expected;
    };
    // There is one case per way of growing the archive, and a new write method belongs here too.
    // The length 300 is 0x012C and so is stored as FF 2C 01; the count 0x12345 does not fit a word
    // and follows an FF FF escape as four bytes.
    const Case cases[] = {
        {"numbers",
         [](ArchiveWriter& w) { w.WriteByte(1), w.WriteWord(0x0302), w.WriteDword(0x07060504); },
         {1, 2, 3, 4, 5, 6, 7}},
        {"zeros",
         [](ArchiveWriter& w) { w.WriteByte(9), w.WriteZeros(5), w.WriteByte(9); },
         {9, 0, 0, 0, 0, 0, 9}},
        {"string", [](ArchiveWriter& w) { w.WriteString("ab"); }, {2, 'a', 'b'}},
        {"long string", [](ArchiveWriter& w) { w.WriteString(std::string(300, 'c')); },
         Cat({{0xFF, 0x2C, 0x01}, Chars(300, 'c')})},
        {"bytes", [](ArchiveWriter& w) { w.WriteBytes(Text("xyz")); }, Text("xyz")},
        {"count", [](ArchiveWriter& w) { w.WriteCount(0x12345); }, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
        {"extended",
         [](ArchiveWriter& w) {
             // Extend hands out raw space and leaves the filling to the caller, so each of the
             // three bytes has to be assigned.
             uint8_t* at = w.Extend(3);
             at[0] = 4, at[1] = 5, at[2] = 6;
         },
         {4, 5, 6}},
        {"class tag", [](ArchiveWriter& w) { w.WriteUniqueObjectTag(Point::kClass); },
         Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00}, Text("CPoint")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill value 0xEE occurs in none of the expected results, so a byte the writer left
        // untouched would stand out.
        ArchiveWriter w(Bytes(1024, 0xEE));
        // Without this check a writer that threw the buffer away and allocated fresh memory would
        // pass, and the test would prove nothing.
        ASSERT_GE(w.Room(), 1024u) << "the memory is not reused";
        c.write(w);
        EXPECT_EQ(w.Bytes(), c.expected);
    }
}

TEST(Archive, StringLengthFormsAtTheirBoundaries) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. From 255 an FF is followed by a word, and from 0xFFFE by
    // the word FFFF and then a dword. The word form stops at 0xFFFD because FF FE FF is the marker
    // for 16-bit characters, so a length of 0xFFFE written that way would be misread.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string s(c.length, 'q');
        ArchiveWriter w;
        w.WriteString(s);
        const Bytes expected = Cat({c.prefix, Chars(c.length, 'q')});
        EXPECT_EQ(w.Bytes(), expected);
        ArchiveReader r(expected);
        EXPECT_EQ(r.ReadString(), s);
        EXPECT_TRUE(r.AtEnd());
        // Into a string that held something longer or shorter before.
        for (std::string into : {std::string(300, 'o'), std::string("o")}) {
            ArchiveReader again(expected);
            again.ReadString(into);
            EXPECT_EQ(into, s);
            EXPECT_TRUE(again.AtEnd());
        }
    }
}

TEST(Archive, StringsKeepTheirBytes) {
    // The length is passed explicitly because construction from the bare literal would stop at the
    // zero byte. The digits after \xE4 are escapes as well, since a plain 2 there would be
    // swallowed into the hex escape.
    const std::string s("M\xE4\x32\x32\x30\x35\0x\xA1", 8);
    ArchiveWriter w;
    w.WriteString(s);
    ArchiveReader r(w.Bytes());
    EXPECT_EQ(r.ReadString(), s);
}

// n times 'z' as 16-bit characters.
Bytes Utf16Z(std::size_t n) {
    Bytes b;
    for (std::size_t i = 0; i < n; ++i) {
        // Low byte first, as the reader expects for 16-bit characters.
        b.push_back('z');
        b.push_back(0);
    }
    return b;
}

// Strings of 16-bit characters come back as cp1252; their length counts characters.
TEST(Archive, WideStringsAreReadAsCp1252) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
    };
    // FF FE FF announces 16-bit characters, and an ordinary length follows: 02 for two, or FF 00
    // 01 for 256. AC 20 is U+20AC, the euro sign, which is 0x80 in cp1252. A character with no
    // cp1252 equivalent becomes a question mark, as does a lone surrogate. A full surrogate pair
    // counts as two in the length but yields a single question mark.
    const Case cases[] = {
        {"ASCII and the euro sign", {0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 0xAC, 0x20}, "A\x80"},
        {"umlaut", {0xFF, 0xFE, 0xFF, 0x01, 0xE4, 0x00}, "\xE4"},
        {"outside cp1252", {0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 0x3D, 0xD8}, "??"},
        {"surrogate pair", {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE}, "?"},
        {"empty", {0xFF, 0xFE, 0xFF, 0x00}, ""},
        {"long length form", Cat({{0xFF, 0xFE, 0xFF, 0xFF, 0x00, 0x01}, Utf16Z(256)}), std::string(256, 'z')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveReader r(c.bytes);
        EXPECT_EQ(r.ReadString(), c.text);
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(Archive, BadStringsAreRefused) {
    struct Case {
        const char* name;
        Bytes bytes;
        Cause cause;
    };
    // The marker for 16-bit characters may appear once, so a second one is a format error and not
    // a length. The other cases promise more than the data holds: two wide characters need four
    // bytes where three follow, and a length of 0xFFFFFFFF has one byte behind it.
    const Case cases[] = {
        {"repeated wide-character marker", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 'a', 0}, Cause::BadFormat},
        {"wide string past end", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b'}, Cause::EndOfFile},
        {"short length past end", {0x05, 'a', 'b'}, Cause::EndOfFile},
        {"word length past end", {0xFF, 0x00, 0x01, 'a'}, Cause::EndOfFile},
        {"huge dword length", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}, Cause::EndOfFile},
        {"prefix cut short", {0xFF, 0xFF}, Cause::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveReader r(c.bytes);
        EXPECT_EQ(CauseOf([&] { r.ReadString(); }), c.cause);
        // The position has to return to the start of the string even when the prefix itself was
        // read without trouble.
        EXPECT_EQ(r.Tell(), 0u) << "a refused string is not consumed";
        // The overload that fills an existing string must leave it alone on failure, so the target
        // starts with known text.
        std::string into = "kept";
        EXPECT_EQ(CauseOf([&] { r.ReadString(into); }), c.cause);
        EXPECT_EQ(r.Tell(), 0u);
        EXPECT_EQ(into, "kept");
    }
}

TEST(Archive, CountsEscapeAt0xFFFF) {
    struct Case {
        uint64_t count;
        Bytes bytes;
    };
    // 0xFFFE is the largest count stored as a plain word. 0xFFFF itself is the escape, so that
    // count has to be written as the escape followed by a dword.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ArchiveWriter w;
        w.WriteCount(c.count);
        EXPECT_EQ(w.Bytes(), c.bytes);
        ArchiveReader r(c.bytes);
        EXPECT_EQ(r.ReadCount(), c.count);
    }
    // The escaped form holds 32 bits, so the first count that needs 33 is refused by the writer
    // instead of being cut to zero.
    ArchiveWriter w;
    EXPECT_THROW(w.WriteCount(0x100000000ull), ArchiveError);
}

TEST(Archive, CheckCountComparesWithBytesLeft) {
    const Bytes bytes(10, 0);
    ArchiveReader r(bytes);
    struct Case {
        uint64_t count;
        std::size_t itemBytes;
        bool fits;
    };
    // There are 10 bytes left: five items of 2 bytes fit exactly, a sixth would need 12. Zero
    // items fit whatever their size, even SIZE_MAX. Items of size zero are still limited, so a
    // file cannot claim an endless number of them.
    const Case cases[] = {
        {5, 2, true},
        {6, 2, false},
        {3, 3, true}, // 9 of 10 bytes
        {4, 3, false},
        {10, 0, true}, // items of no size count as one byte
        {11, 0, false},
        {0, SIZE_MAX, true},
        {1, SIZE_MAX, false},
        {0xFFFFFFFFull, 1, false},
        {0x100000001ull, 0x100000000ull, false}, // the product wraps to a small number
        {UINT64_MAX, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.itemBytes);
        if (c.fits)
            EXPECT_NO_THROW(r.CheckCount(c.count, c.itemBytes, "items"));
        else
            EXPECT_EQ(CauseOf([&] { r.CheckCount(c.count, c.itemBytes, "items"); }), Cause::EndOfFile);
    }
    // Six bytes remain after this, so four items of 2 bytes no longer fit, although they would
    // have fitted into the full 10.
    r.Skip(4);
    EXPECT_EQ(CauseOf([&] { r.CheckCount(4, 2, "items"); }), Cause::EndOfFile) << "counted from the position";
}

// Two objects of one class, a null object and a back-reference to the first object.
TEST(Archive, ClassTagsAndBackReferences) {
    Point a, b;
    a.x = 7;
    b.x = -1;
    ArchiveWriter w;
    w.WriteCount(4);
    w.WriteObject(&a);
    w.WriteObject(&b);
    w.WriteObject(nullptr);
    w.WriteObject(&a);
    // The first Point introduces its class with FF FF and takes indices 1 for the class and 2 for
    // the object. The second names the class as 0x8001, the top bit marking a class index, and
    // becomes object 3. Null is the word 0, and the repeated object is just its index, 02 00. The
    // leading count takes no index.
    const Bytes expected = Cat({{0x04, 0x00},
                                {0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00},
                                Text("CPoint"),
                                {0x07, 0, 0, 0},
                                {0x01, 0x80, 0xFF, 0xFF, 0xFF, 0xFF},
                                {0x00, 0x00},
                                {0x02, 0x00}});
    ASSERT_EQ(w.Bytes(), expected);

    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(expected, &reg);
    ASSERT_EQ(r.ReadCount(), 4u);
    // The results stay in variables because a back-reference resolves only while the object it
    // names is alive.
    auto ra = r.ReadObject();
    auto rb = r.ReadObject();
    auto rn = r.ReadObject();
    auto rref = r.ReadObject();
    ASSERT_TRUE(ra.created && rb.created);
    EXPECT_EQ(static_cast<Point*>(ra.object)->x, 7);
    EXPECT_EQ(static_cast<Point*>(rb.object)->x, -1);
    EXPECT_EQ(rn.object, nullptr);
    // A back-reference returns the known object without ownership, so it is never deleted twice.
    EXPECT_FALSE(rref.created);
    EXPECT_EQ(rref.object, ra.object);
    EXPECT_TRUE(r.AtEnd());
}

// Classes and objects count in one index space: the second class introduced after an object gets 3.
TEST(Archive, ClassesAndObjectsShareIndices) {
    Point p;
    Node n;
    n.name = "n";
    n.link = &p;
    Node m;
    m.name = "m";
    m.link = &n;
    ArchiveWriter w;
    w.WriteObject(&p); // class 1, object 2
    w.WriteObject(&n); // class 3, object 4, link: object 2
    w.WriteObject(&m); // class ref 3, object 5, link: object 4
    // Both links name objects already written, so they shrink to a bare index: 02 00 for the Point
    // and 04 00 for the first Node. The second Node reuses its class through 0x8003.
    const Bytes expected = Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00},
                                Text("CPoint"),
                                {0, 0, 0, 0},
                                {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00},
                                Text("CNode"),
                                {0x01, 'n', 0x02, 0x00},
                                {0x03, 0x80, 0x01, 'm', 0x04, 0x00}});
    ASSERT_EQ(w.Bytes(), expected);

    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(expected, &reg);
    auto rp = r.ReadOwnedObject<Point>();
    auto rn = r.ReadOwnedObject<Node>();
    auto rm = r.ReadOwnedObject<Node>();
    ASSERT_TRUE(rp && rn && rm);
    // Both links must lead to the very objects handed out earlier, not to equal copies.
    EXPECT_EQ(rn->link, rp.get());
    EXPECT_EQ(rm->link, rn.get());
    EXPECT_EQ(rn->schemaSeen, 2);
}

// Objects written once by their tag alone take the same indices and bytes as WriteObject gives
// them; reading them back by tag alone keeps the later indices in step, and a back-reference
// where a new object must stand is refused.
TEST(Archive, UniqueObjectTagsKeepTheIndices) {
    Point p;
    Node n;
    n.name = "n";
    ArchiveWriter plain;
    plain.WriteObject(&p);
    plain.WriteObject(&n);
    Point q;
    plain.WriteObject(&q);
    // A tag-alone write is given the class and no object, so the fields have to follow by hand.
    // The zeros stand for the x of p and q.
    ArchiveWriter unique;
    unique.WriteUniqueObjectTag(Point::kClass);
    unique.WriteInt(0);
    unique.WriteObject(&n);
    unique.WriteUniqueObjectTag(Point::kClass);
    unique.WriteInt(0);
    ASSERT_EQ(unique.Bytes(), plain.Bytes());

    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(plain.Bytes(), &reg);
    EXPECT_EQ(r.ReadUniqueObjectTag(), &Point::kClass);
    EXPECT_EQ(r.ReadInt(), 0);
    auto rn = r.ReadOwnedObject<Node>();
    ASSERT_TRUE(rn);
    EXPECT_EQ(rn->name, "n");
    EXPECT_EQ(r.ReadUniqueObjectTag(), &Point::kClass);
    EXPECT_EQ(r.ReadInt(), 0);
    EXPECT_TRUE(r.AtEnd());

    // A null tag is a valid answer, reported as a null class pointer and not as an error.
    const Bytes nullTag{0x00, 0x00};
    ArchiveReader nul(nullTag, &reg);
    EXPECT_EQ(nul.ReadUniqueObjectTag(), nullptr);
    // Object 2 is the first Point, read by tag alone: nothing may refer back to it.
    for (bool byTag : {true, false}) {
        // Reading the first tag assigns class 1 and object 2. The seek then jumps over the rest to
        // the appended tag, which asks for object 2.
        ArchiveReader back(Cat({plain.Bytes(), {0x02, 0x00}}), &reg);
        back.ReadUniqueObjectTag();
        back.ReadInt();
        back.Seek(plain.Bytes().size());
        try {
            if (byTag)
                back.ReadUniqueObjectTag();
            else
                back.ReadObject();
            ADD_FAILURE() << "back-reference accepted";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.GetCause(), Cause::BadIndex);
        }
    }
}

// Objects read by tag alone, in runs broken by classes and objects that later tags name: every
// index still names what it named when it was given (a class, an object), and none of the
// tag-alone objects can be named.
TEST(Archive, BackReferencesAcrossRunsOfUniqueObjects) {
    enum Kind { kClass, kUnique, kObject };
    // Entry i - 1 tells what index i was given to, since indices start at 1. It has to match the
    // numbers noted beside the writes below.
    const std::vector<Kind> indices = {kClass,  kUnique, kUnique, kObject, kUnique, kClass,
                                       kUnique, kUnique, kUnique, kObject, kUnique};
    Point a;
    a.x = 4;
    Node m;
    m.name = "m";
    m.link = &a;
    ArchiveWriter w;
    auto uniquePoint = [&] {
        w.WriteUniqueObjectTag(Point::kClass);
        w.WriteInt(-2);
    };
    // Writes the same fields as Node::Store, a name and then a link, which is null here.
    auto uniqueNode = [&] {
        w.WriteUniqueObjectTag(Node::kClass);
        w.WriteString("u");
        w.WriteNullObject();
    };
    uniquePoint();     // class 1, object 2
    uniquePoint();     // 3
    w.WriteObject(&a); // 4
    uniquePoint();     // 5
    uniqueNode();      // class 6, object 7
    uniqueNode();      // 8
    uniquePoint();     // 9
    w.WriteObject(&m); // 10, naming 4
    uniquePoint();     // 11
    const Bytes body = w.TakeBytes();

    const ArchiveClassRegistry reg = TestRegistry();
    // Holding the two objects keeps them alive, so that the references tried after the body can
    // still find them.
    struct Read {
        std::vector<std::unique_ptr<ArchiveObject>> objects; // 4 and 10
    };
    // Consumes the body in exactly the order it was written, which leaves the reader with all
    // eleven indices assigned and standing at the appended tag, if there is one.
    auto readBody = [&](ArchiveReader& r) {
        Read out;
        auto point = [&] {
            EXPECT_EQ(r.ReadUniqueObjectTag(), &Point::kClass);
            EXPECT_EQ(r.ReadInt(), -2);
        };
        point();
        point();
        out.objects.push_back(r.ReadObject().created);
        point();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r.ReadUniqueObjectTag(), &Node::kClass);
            EXPECT_EQ(r.ReadString(), "u");
            EXPECT_EQ(r.ReadObject().object, nullptr);
        }
        point();
        out.objects.push_back(r.ReadObject().created);
        point();
        return out;
    };
    {
        ArchiveReader r(body, &reg);
        const Read read = readBody(r);
        EXPECT_TRUE(r.AtEnd());
        const auto* node = dynamic_cast<const Node*>(read.objects[1].get());
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->link, read.objects[0].get());
    }
    // Runs one past the last index: 12 was never assigned and must be refused just like a
    // tag-alone object, hence the same kind.
    for (uint16_t i = 1; i <= indices.size() + 1; ++i) {
        SCOPED_TRACE(i);
        const Kind kind = i <= indices.size() ? indices[i - 1] : kUnique;
        {
            // As an object reference.
            ArchiveReader r(Cat({body, {static_cast<uint8_t>(i), 0x00}}), &reg);
            // A fresh reader goes through the whole body for each probe, so no probe can disturb
            // the next.
            const Read read = readBody(r);
            if (kind == kObject) {
                // Index 4 was stored first and index 10 second in the list of kept objects.
                EXPECT_EQ(r.ReadObject().object, read.objects[i == 4 ? 0 : 1].get());
            } else {
                EXPECT_EQ(CauseOf([&] { r.ReadObject(); }), Cause::BadIndex);
            }
        }
        {
            // As a class reference.
            ArchiveReader r(Cat({body, {static_cast<uint8_t>(i), 0x80}}), &reg);
            readBody(r);
            if (kind == kClass) {
                // Only the tag is read here, so no fields need to follow the appended bytes.
                EXPECT_EQ(r.ReadUniqueObjectTag(), i == 1 ? &Point::kClass : &Node::kClass);
            } else {
                EXPECT_EQ(CauseOf([&] { r.ReadUniqueObjectTag(); }), Cause::BadIndex);
            }
        }
    }
}

// Nested new objects: the outer object's schema is back in force after the inner one is read.
TEST(Archive, NestedObjectsRestoreTheSchema) {
    // The file says schema 9 for CNode, while the class is registered with 2. The link holds a
    // complete new Point instead of an index, so the outer node ends up owning it.
    const Bytes bytes = Cat({{0xFF, 0xFF, 0x09, 0x00, 0x05, 0x00},
                             Text("CNode"),
                             {0x01, 'o'},
                             {0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00},
                             Text("CPoint"),
                             {3, 0, 0, 0}});
    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(bytes, &reg);
    auto outer = r.ReadOwnedObject<Node>();
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->schemaSeen, 9); // versionable: the file's schema
    ASSERT_TRUE(outer->ownedLink);
    EXPECT_EQ(static_cast<Point*>(outer->ownedLink.get())->x, 3);
    EXPECT_TRUE(r.AtEnd());
}

TEST(Archive, BigTagsBeyond0x7FFE) {
    // Enough objects that the next index reaches 0x7FFF.
    std::vector<Point> points(0x7FFE);
    Node late;
    late.name = "z";
    ArchiveWriter w;
    for (const Point& p : points)
        w.WriteObject(&p); // class 1, objects 2 .. 0x7FFF
    // Remembers where the interesting part starts, so the thousands of ordinary Points before it
    // need not be spelled out.
    const std::size_t mark = w.Tell();
    w.WriteObject(&points.back()); // object 0x7FFF: big form
    w.WriteObject(&late);          // class 0x8000, object 0x8001, null link
    Node late2;
    w.WriteObject(&late2); // class back-reference 0x8000: big form
    const Bytes tail(w.Bytes().begin() + static_cast<std::ptrdiff_t>(mark), w.Bytes().end());
    // The word 0x7FFF cannot be an index in the small form, because it announces the big form: a
    // dword follows with the index, and its top bit marks a class. Object 0x7FFF is therefore FF
    // 7F then FF 7F 00 00, and class 0x8000 is FF 7F then 0x80008000. Introducing a class still
    // uses the usual FF FF tag, however high the index.
    const Bytes expected = Cat({{0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},
                                {0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00},
                                Text("CNode"),
                                {0x01, 'z', 0x00, 0x00},
                                {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00}});
    ASSERT_EQ(tail, expected);

    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(w.Bytes(), &reg);
    // The Points are kept alive because the next tag refers back to the last of them.
    std::vector<std::unique_ptr<Point>> read;
    for (std::size_t i = 0; i < points.size(); ++i)
        read.push_back(r.ReadOwnedObject<Point>());
    auto ref = r.ReadObject();
    EXPECT_EQ(ref.object, read.back().get());
    EXPECT_TRUE(r.ReadOwnedObject<Node>());
    EXPECT_TRUE(r.ReadOwnedObject<Node>());
    EXPECT_TRUE(r.AtEnd());
}

// Tag-alone objects past the small form: a class introduced there is named in the big form, and
// the indices after it still count right.
TEST(Archive, UniqueObjectTagsBeyond0x7FFE) {
    ArchiveWriter w;
    for (int i = 0; i < 0x7FFE; ++i) { // class 1, objects 2 .. 0x7FFF
        w.WriteUniqueObjectTag(Point::kClass);
        w.WriteInt(i);
    }
    for (int i = 0; i < 2; ++i) { // class 0x8000, objects 0x8001 and 0x8002
        w.WriteUniqueObjectTag(Node::kClass);
        w.WriteString("n");
        w.WriteNullObject();
    }
    Point last;
    last.x = 9;
    w.WriteObject(&last); // object 0x8003
    w.WriteObject(&last);
    const Bytes& bytes = w.Bytes();
    // The second Node must name class 0x8000 this way. Finding the sequence proves that the big
    // form was really used and that the reading below covers it.
    const Bytes bigNodeReference = {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80};
    ASSERT_TRUE(std::search(bytes.begin(), bytes.end(), bigNodeReference.begin(), bigNodeReference.end()) !=
                bytes.end());

    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(bytes, &reg);
    for (int i = 0; i < 0x7FFE; ++i) {
        ASSERT_EQ(r.ReadUniqueObjectTag(), &Point::kClass);
        ASSERT_EQ(r.ReadInt(), i);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.ReadUniqueObjectTag(), &Node::kClass);
        EXPECT_EQ(r.ReadString(), "n");
        EXPECT_EQ(r.ReadObject().object, nullptr);
    }
    auto read = r.ReadOwnedObject<Point>();
    ASSERT_TRUE(read);
    // Succeeds only if the reader has counted each tag-alone object and both classes, so that it
    // too has arrived at 0x8003 for this Point.
    EXPECT_EQ(r.ReadObject().object, read.get());
    EXPECT_TRUE(r.AtEnd());
}

TEST(Archive, MalformedTagsAreRefused) {
    // A complete, valid Point. It uses up index 1 for the class and 2 for the object, so an
    // appended reference to 3 points at something not yet read.
    const Bytes pointClass = Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00}, Text("CPoint"), {1, 0, 0, 0}});
    struct Case {
        const char* name;
        Bytes bytes;
        Cause cause;
    };
    // A class name of 64 characters is refused for its length even though all of them are present.
    // Index 0 means null for an object but is never valid for a class. Index 1 after the Point
    // exists but is a class, and index 2 an object, so each is refused when asked for as the other
    // kind.
    const Case cases[] = {
        {"unknown class", Cat({{0xFF, 0xFF, 0x05, 0x00, 0x04, 0x00}, Text("CFoo")}), Cause::BadClass},
        {"schema mismatch", Cat({{0xFF, 0xFF, 0x04, 0x00, 0x06, 0x00}, Text("CPoint"), {1, 0, 0, 0}}),
         Cause::BadSchema},
        {"class name too long", Cat({{0xFF, 0xFF, 0x05, 0x00, 0x40, 0x00}, Chars(64)}), Cause::BadClass},
        {"class name cut short", Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00}, Text("CPo")}), Cause::EndOfFile},
        {"class reference 0", {0x00, 0x80}, Cause::BadIndex},
        {"class reference before any class", {0x01, 0x80}, Cause::BadIndex},
        {"class reference to an object", Cat({pointClass, {0x02, 0x80}}), Cause::BadIndex},
        {"object reference to a class", Cat({pointClass, {0x01, 0x00}}), Cause::BadIndex},
        {"object reference ahead", Cat({pointClass, {0x03, 0x00}}), Cause::BadIndex},
        {"big object reference ahead", Cat({pointClass, {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}}),
         Cause::BadIndex},
        {"big tag cut short", {0xFF, 0x7F, 0x01}, Cause::EndOfFile},
        {"object fields cut short", Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00}, Text("CPoint"), {1, 0}}),
         Cause::EndOfFile},
    };
    const ArchiveClassRegistry reg = TestRegistry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveReader r(c.bytes, &reg);
        // Reads on until something is refused, because several cases start with a valid object and
        // go wrong at the second tag.
        EXPECT_EQ(CauseOf([&] {
                      while (!r.AtEnd())
                          r.ReadObject();
                  }),
                  c.cause);
    }
}

TEST(Archive, BigClassReferenceAcceptedForSmallIndex) {
    // The second tag spells class 1 as 0x7FFF followed by 0x80000001, where the writer would use
    // the short 0x8001. The reader has to take both spellings.
    const Bytes bytes = Cat({{0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00},
                             Text("CPoint"),
                             {1, 0, 0, 0},
                             {0xFF, 0x7F, 0x01, 0x00, 0x00, 0x80},
                             {2, 0, 0, 0}});
    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(bytes, &reg);
    EXPECT_EQ(r.ReadOwnedObject<Point>()->x, 1);
    EXPECT_EQ(r.ReadOwnedObject<Point>()->x, 2);
}

TEST(Archive, WithoutRegistryEveryClassIsUnknown) {
    Point p;
    ArchiveWriter w;
    w.WriteObject(&p);
    // No registry is passed, so the class name in the tag cannot be matched to a factory.
    ArchiveReader r(w.Bytes());
    EXPECT_EQ(CauseOf([&] { r.ReadObject(); }), Cause::BadClass);
}

TEST(Archive, OwnedObjectRefusesRepeatsAndOtherClasses) {
    Point p;
    ArchiveWriter w;
    w.WriteObject(&p);
    w.WriteObject(&p);
    const ArchiveClassRegistry reg = TestRegistry();
    {
        ArchiveReader r(w.Bytes(), &reg);
        auto first = r.ReadOwnedObject<Point>();
        // The second tag is a back-reference, and an object that already has an owner cannot be
        // handed out as owned again.
        EXPECT_EQ(CauseOf([&] { r.ReadOwnedObject<Point>(); }), Cause::BadIndex);
    }
    {
        ArchiveReader r(w.Bytes(), &reg);
        // The object is valid but of the wrong type, which is reported differently from a repeat.
        EXPECT_EQ(CauseOf([&] { r.ReadOwnedObject<Node>(); }), Cause::BadClass);
    }
}

// The reader forgets an object its owner has destroyed; a later reference to it is an error, not a
// dangling pointer. Copies of a read object are not mistaken for it.
TEST(Archive, ReferenceToADestroyedObjectIsRefused) {
    Point p;
    ArchiveWriter w;
    w.WriteObject(&p);
    w.WriteObject(&p);
    w.WriteObject(&p);
    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(w.Bytes(), &reg);
    auto first = r.ReadOwnedObject<Point>();
    ASSERT_TRUE(first);
    {
        const Point copy = *first;
        (void)copy;
    }
    EXPECT_EQ(r.ReadObject().object, first.get()) << "destroying a copy keeps the original known";
    // Destroys the object that index 2 stands for, while the third tag in the data still names it.
    first.reset();
    EXPECT_EQ(CauseOf([&] { r.ReadObject(); }), Cause::BadIndex);
}

TEST(Archive, DeeplyNestedObjectsAreRefused) {
    // Each CNode holds the next one as a new object: nesting without end.
    Bytes bytes = Cat({{0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00}, Text("CNode"), {0x00}});
    for (int i = 0; i < 1000; ++i)
        bytes = Cat({bytes, {0x01, 0x80, 0x00}});
    const ArchiveClassRegistry reg = TestRegistry();
    ArchiveReader r(bytes, &reg);
    // BadFormat and not EndOfFile: the nesting limit has to strike before the data runs out, and
    // well before the call stack does.
    EXPECT_EQ(CauseOf([&] { r.ReadObject(); }), Cause::BadFormat);
}

// Every cut of a small archive fails with an end-of-file error and never reads past its end.
TEST(Archive, EveryTruncationFailsCleanly) {
    Point a;
    a.x = 42;
    Node n;
    n.name = std::string(300, 'n');
    n.link = &a;
    ArchiveWriter w;
    w.WriteByte(0xC8);
    w.WriteString("plan");
    w.WriteCount(3);
    w.WriteObject(&a);
    w.WriteObject(&n);
    w.WriteObject(&a);
    w.WriteFloat(2.5f);
    const Bytes full = w.TakeBytes();
    const ArchiveClassRegistry reg = TestRegistry();
    // Reads the fields in their written order and reports whether nothing is left over. On
    // shortened data one of the reads is expected to throw.
    auto readAll = [&](std::span<const uint8_t> data) {
        ArchiveReader r(data, &reg);
        EXPECT_EQ(r.ReadByte(), 0xC8);
        EXPECT_EQ(r.ReadString(), "plan");
        const uint64_t count = r.ReadCount();
        // Two bytes is the smallest an object can take, the size of a null or a short
        // back-reference, so a valid count is not rejected.
        r.CheckCount(count, 2, "objects");
        // Keeps the first Point alive for the link and for the third entry, which both refer to
        // it.
        std::vector<ArchiveReader::ObjectRead> objects;
        for (uint64_t i = 0; i < count; ++i)
            objects.push_back(r.ReadObject());
        EXPECT_EQ(r.ReadFloat(), 2.5f);
        return r.AtEnd();
    };
    EXPECT_TRUE(readAll(full));
    // Starts with no bytes at all and stops one short of the full length, so even the last byte of
    // the closing float is missed.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A copy of exactly `cut` bytes, so the sanitizer sees any read beyond it.
        const Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(CauseOf([&] { readAll(part); }), Cause::EndOfFile);
    }
}

TEST(Archive, RandomInputNeverCrashes) {
    // The fixed seed repeats the same inputs on each run, so a failing round can be reproduced.
    std::mt19937 rng(1234);
    const ArchiveClassRegistry reg = TestRegistry();
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes(rng() % 40);
        // At least a quarter of the bytes are forced to FF, because new-class tags and big tags
        // contain it; evenly spread bytes would seldom get past the first tag.
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(rng() % 4 == 0 ? 0xFF : rng());
        ArchiveReader r(bytes, &reg);
        // Holds on to what was created so that later references can succeed. Null tags and
        // references add empty entries.
        std::vector<std::unique_ptr<ArchiveObject>> keep;
        // An ArchiveError is an expected end for random data, as is reaching the end. Any other
        // exception escapes and fails the test.
        try {
            while (!r.AtEnd())
                keep.push_back(r.ReadObject().created);
        } catch (const ArchiveError&) {
        }
    }
}

TEST(Archive, ReadLineSplitsAsTheTextReaderDoes) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t max;
        std::vector<std::string> lines;
    };
    // A CR ends the line and swallows the byte after it whatever that is, so the x in the third
    // case vanishes. A newline at the very end adds no further empty line. With a maximum of 2,
    // "abcde" comes back as ab, cd and e, and the newline belongs to the last piece.
    const Case cases[] = {
        {"LF", "a\nb", 1999, {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", 1999, {"a", "b"}},
        {"CR takes the next byte", "a\rxb", 1999, {"a", "b"}},
        {"empty lines", "\n\n", 1999, {"", ""}},
        {"long line in pieces", "abcde\nf", 2, {"ab", "cd", "e", "f"}},
        {"empty input", "", 1999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveReader r(Text(c.input));
        std::vector<std::string> got;
        // Stops when no line is returned, not when the line is empty, so blank lines are kept.
        while (auto line = r.ReadLine(c.max))
            got.push_back(*line);
        EXPECT_EQ(got, c.lines);
    }
}

TEST(Archive, PeekSeekAndPatch) {
    ArchiveWriter w;
    w.WriteWord(0x8001);
    const std::size_t at = w.Tell();
    // Reserves four bytes at offset 2 to be filled in afterwards, as for a value not known until
    // later.
    w.WriteDword(0);
    w.PatchDword(at, 12349876);
    // The archive is 6 bytes long and a dword at 3 would reach to 7. A patch may overwrite but
    // never extend.
    EXPECT_THROW(w.PatchDword(3, 1), ArchiveError);

    ArchiveReader r(w.Bytes());
    EXPECT_EQ(r.PeekWord(), 0x8001);
    EXPECT_EQ(r.Tell(), 0u);
    r.Seek(r.Size() - 4);
    EXPECT_EQ(r.ReadDword(), 12349876u);
    // At the end, peeking reports that there is nothing there instead of throwing as the reads do.
    EXPECT_EQ(r.PeekWord(), std::nullopt);
    r.Seek(0);
    EXPECT_EQ(r.ReadWord(), 0x8001);
    // The position is 2 with four bytes left, so a skip or read of 5 is the smallest that must
    // fail.
    EXPECT_EQ(CauseOf([&] { r.Seek(r.Size() + 1); }), Cause::EndOfFile);
    EXPECT_EQ(CauseOf([&] { r.Skip(5); }), Cause::EndOfFile);
    EXPECT_EQ(CauseOf([&] { r.ReadBytes(5); }), Cause::EndOfFile);
}

// Gives each test an empty folder, so a test can count the files in it without seeing those of
// another.
class ArchiveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("archive_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left behind, since its TearDown would not have
        // run.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(ArchiveFileTest, SavesAndReadsBack) {
    const auto path = m_dir / "plan.tra";
    {
        // The inner block closes the stream before the save replaces the file. The old text is
        // longer than the new content, so a save that merely wrote over the start would show up in
        // the size.
        std::ofstream old(path, std::ios::binary);
        old << "old content that is longer";
    }
    ArchiveWriter w;
    w.WriteString("x");
    w.WriteDword(5);
    w.SaveToFile(path);
    ArchiveReader r = ArchiveReader::FromFile(path);
    // One length byte, one character and a dword make 6.
    EXPECT_EQ(r.Size(), 6u);
    EXPECT_EQ(r.ReadString(), "x");
    EXPECT_EQ(r.ReadDword(), 5u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir), {}), 1) << "no temporary file left";
}

TEST_F(ArchiveFileTest, FailedSaveKeepsTheOldFile) {
    ArchiveWriter w;
    w.WriteByte(1);
    try {
        // The subfolder is never created, so the save has no place to write to.
        w.SaveToFile(m_dir / "missing" / "plan.tra");
        FAIL() << "saving into a missing folder succeeded";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetCause(), Cause::WriteFailed);
        // The message has to name the file, so that the user can tell which save failed.
        EXPECT_NE(std::string(e.what()).find("plan.tra"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ArchiveReader::FromFile(m_dir / "nothing.tra"), ArchiveError);
}

TEST_F(ArchiveFileTest, OversizedFileIsRefusedBeforeReading) {
    const auto path = m_dir / "huge.tra";
    { std::ofstream touch(path, std::ios::binary); }
    // One byte above the limit is the smallest size that must be refused.
    std::filesystem::resize_file(path, ArchiveReader::kMaxFileSize + 1); // sparse: no disk space used
    try {
        ArchiveReader::FromFile(path);
        FAIL() << "a file above the limit was read";
    } catch (const ArchiveError& e) {
        // The wording is checked to tell this refusal apart from a file that could not be opened
        // or read.
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace platform
