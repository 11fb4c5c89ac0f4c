// The archive's encodings against hand-computed bytes: string length prefixes at their boundaries,
// the 8-bit form, object records with class references, and the reader's refusals.
#include "archive/Archive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

class CPoint : public CObject {
    DECLARE_SERIAL(CPoint)
public:
    std::int32_t x = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar.WriteInt32(x);
        else
            x = ar.ReadInt32();
    }
};
IMPLEMENT_SERIAL(CPoint, CObject, VERSIONABLE_SCHEMA | 1)

class COther : public CObject {
    DECLARE_SERIAL(COther)
};
IMPLEMENT_SERIAL(COther, CObject, VERSIONABLE_SCHEMA | 1)

// Reads objects of one class recursively: each record holds a flag and, when set, a child record.
class CNest : public CObject {
    DECLARE_SERIAL(CNest)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading() && ar.ReadUInt8())
            ar.ReadObject<CNest>();
    }
};
IMPLEMENT_SERIAL(CNest, CObject, VERSIONABLE_SCHEMA | 1)

struct Registered {
    Registered() {
        CRuntimeClass::Register(RUNTIME_CLASS(CPoint));
        CRuntimeClass::Register(RUNTIME_CLASS(COther));
        CRuntimeClass::Register(RUNTIME_CLASS(CNest));
    }
} registered;

Bytes Le16(std::uint16_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8)};
}
Bytes Le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

CArchiveException::Cause CauseOf(const Bytes& data, const std::function<void(CArchive&)>& read) {
    CArchive ar(data);
    try {
        read(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

TEST(ArchiveString, LengthPrefixesAtTheirBoundaries) {
    struct Case {
        std::size_t length;
        Bytes prefix; // after the wide tag FF FEFF
    };
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::u16string s(c.length, u'\0');
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = char16_t(0x41 + i % 26 + (i % 7 == 0 ? 0x100 : 0));
        CArchive out;
        out.WriteString(s);
        const Bytes& data = out.Data();
        Bytes head = Cat({{0xFF, 0xFE, 0xFF}, c.prefix});
        ASSERT_EQ(data.size(), head.size() + 2 * c.length) << c.length;
        EXPECT_TRUE(std::equal(head.begin(), head.end(), data.begin())) << c.length;
        if (c.length) {
            EXPECT_EQ(data[head.size()], std::uint8_t(s[0])) << c.length;
        }
        CArchive in(data);
        EXPECT_EQ(in.ReadString(), s) << c.length;
        EXPECT_EQ(in.Remaining(), 0u);

        // The 8-bit form of the same length round-trips and has the prefix without the tag.
        std::string narrow(c.length, 'x');
        CArchive out8;
        out8.WriteStringA(narrow);
        ASSERT_EQ(out8.Data().size(), c.prefix.size() + c.length);
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), out8.Data().begin())) << c.length;
        CArchive in8(out8.Data());
        EXPECT_EQ(in8.ReadString(), std::u16string(c.length, u'x'));
    }
}

TEST(ArchiveString, EightBitFormIsReadAsUtf8) {
    Bytes data = {0x06, 'P', 'e', 0xC3, 0xB1, 'a', '!'};
    CArchive in(data);
    EXPECT_EQ(in.ReadString(), u"Pe\u00F1a!");
}

TEST(ArchiveString, BadForms) {
    struct Case {
        const char* what;
        Bytes data;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"empty", {}, CArchiveException::endOfFile},
        {"length past end", {0xFF, 0xFE, 0xFF, 0x03, 'a', 0}, CArchiveException::endOfFile},
        {"huge 32-bit length", Cat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(0x7FFFFFFF)}),
         CArchiveException::endOfFile},
        {"64-bit length", Cat({{0xFF, 0xFF, 0xFF}, Le32(0xFFFFFFFF)}), CArchiveException::limit},
        {"tag twice", {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00}, CArchiveException::generic},
        {"truncated prefix", {0xFF, 0xFE}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CauseOf(c.data, [](CArchive& ar) { ar.ReadString(); }), c.cause) << c.what;
}

TEST(ArchiveObject, SecondObjectOfAClassIsAClassReference) {
    CPoint a, b;
    a.x = 7;
    b.x = -2;
    COther o;
    CArchive out;
    out.WriteObject(&a); // class 1, object 2
    out.WriteObject(&o); // class 3, object 4
    out.WriteObject(&b); // class ref 1, object 5
    const Bytes nameP = {'C', 'P', 'o', 'i', 'n', 't'};
    const Bytes nameO = {'C', 'O', 't', 'h', 'e', 'r'};
    Bytes expected = Cat({Le16(0xFFFF), Le16(1), Le16(6), nameP, Le32(7), Le16(0xFFFF), Le16(1), Le16(6),
                          nameO, Le16(0x8001), Le32(std::uint32_t(-2))});
    EXPECT_EQ(out.Data(), expected);

    CArchive in(out.Data());
    EXPECT_EQ(in.ReadObject<CPoint>()->x, 7);
    EXPECT_TRUE(in.ReadObject(RUNTIME_CLASS(CObject))->IsKindOf(RUNTIME_CLASS(COther)));
    EXPECT_EQ(in.ReadObject<CPoint>()->x, -2);
}

TEST(ArchiveObject, BigClassIndexForm) {
    // 0x7FFF followed by 0x80000000 | index names a class by a 32-bit index.
    Bytes data = Cat({Le16(0xFFFF),
                      Le16(1),
                      Le16(6),
                      {'C', 'P', 'o', 'i', 'n', 't'},
                      Le32(1),
                      Le16(0x7FFF),
                      Le32(0x80000001),
                      Le32(2)});
    CArchive in(data);
    EXPECT_EQ(in.ReadObject<CPoint>()->x, 1);
    EXPECT_EQ(in.ReadObject<CPoint>()->x, 2);
}

TEST(ArchiveObject, ReaderRefusals) {
    const Bytes point = Cat({Le16(0xFFFF), Le16(1), Le16(6), {'C', 'P', 'o', 'i', 'n', 't'}, Le32(1)});
    struct Case {
        const char* what;
        Bytes data;
        int records;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {"null record", Le16(0), 1, CArchiveException::badIndex},
        {"reference to the object read before", Cat({point, Le16(2)}), 2, CArchiveException::badIndex},
        {"big reference to an object", Cat({point, Le16(0x7FFF), Le32(2)}), 2, CArchiveException::badIndex},
        {"class index of an object", Cat({point, Le16(0x8002), Le32(0)}), 2, CArchiveException::badIndex},
        {"class index never given", Le16(0x8001), 1, CArchiveException::badIndex},
        {"unknown class", Cat({Le16(0xFFFF), Le16(1), Le16(4), {'C', 'F', 'o', 'o'}}), 1,
         CArchiveException::badClass},
        {"not creatable", Cat({Le16(0xFFFF), Le16(1), Le16(7), {'C', 'O', 'b', 'j', 'e', 'c', 't'}}), 1,
         CArchiveException::badClass},
        {"empty class name", Cat({Le16(0xFFFF), Le16(1), Le16(0)}), 1, CArchiveException::badClass},
        {"over-long class name", Cat({Le16(0xFFFF), Le16(1), Le16(65), Bytes(65, 'C')}), 1,
         CArchiveException::badClass},
        {"wrong class", Cat({Le16(0xFFFF), Le16(1), Le16(6), {'C', 'O', 't', 'h', 'e', 'r'}}), 1,
         CArchiveException::badClass},
        {"truncated data", Bytes(point.begin(), point.end() - 1), 1, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CauseOf(c.data,
                          [&](CArchive& ar) {
                              for (int i = 0; i < c.records; ++i)
                                  ar.ReadObject<CPoint>();
                          }),
                  c.cause)
            << c.what;
}

TEST(ArchiveObject, NestingIsBounded) {
    Bytes data = Cat({Le16(0xFFFF), Le16(1), Le16(5), {'C', 'N', 'e', 's', 't'}, {1}});
    for (int i = 0; i < 100; ++i)
        data = Cat({data, Le16(0x8001), {1}});
    EXPECT_EQ(CauseOf(data, [](CArchive& ar) { ar.ReadObject<CNest>(); }), CArchiveException::limit);
}

TEST(ArchiveCount, BoundedByBytesLeft) {
    struct Case {
        Bytes data;
        std::size_t minItem;
        CArchiveException::Cause cause;
    };
    const Case cases[] = {
        {Cat({Le32(2), Bytes(8, 0)}), 4, CArchiveException::none},
        {Cat({Le32(3), Bytes(8, 0)}), 4, CArchiveException::limit},
        {Le32(0xFFFFFFFF), 1, CArchiveException::limit},
        {Le32(0), 4, CArchiveException::none},
        {{0, 0}, 4, CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CauseOf(c.data, [&](CArchive& ar) { ar.ReadCount(c.minItem); }), c.cause);
}

TEST(ArchiveObject, WriterWritesReferencesTheReaderRefuses) {
    CPoint a;
    CArchive out;
    out.WriteObject(&a);
    out.WriteObject(&a);
    out.WriteObject(nullptr);
    const Bytes& d = out.Data();
    ASSERT_GE(d.size(), 4u);
    EXPECT_EQ(Bytes(d.end() - 4, d.end()), Cat({Le16(2), Le16(0)}));
}

} // namespace
