/*
 * Pins down the byte format of CArchive and its behaviour on bad input, using small serialisable
 * classes and files in memory. Most tests write through Store, compare the result with bytes
 * spelled out by hand, and read those bytes back through an archive of their own or through
 * LoadCause, which turns a thrown archive exception into a number. The object tests depend on
 * order: classes and objects draw their indexes from one counter as they are first written, so
 * moving one write changes the tags expected after it. Objects that were read belong to the test,
 * which deletes each of them once even when several pointers lead to it.
 */
#include "platform/afx/Afx.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

typedef std::vector<BYTE> Bytes;

// An archivable item that may point at another object of the same archive.
class CTestItem : public CObject {
    // Besides the class information, the serial macros supply the typed >> operator that lets the
    // tests read straight into a CTestItem pointer.
    DECLARE_SERIAL(CTestItem)
public:
    int m_nValue = 0;
    // Not owned: the link may point at an object that the test also holds and deletes itself.
    CObject* m_pLink = nullptr;
    // Both branches must keep the same order, since the archive stores no field names. With a null
    // link the body is 6 bytes: 4 for the value and 2 for the null tag.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_nValue << m_pLink;
        else
            ar >> m_nValue >> m_pLink;
    }
};
// The last argument is the schema number, which is written with the class name and compared on
// loading.
IMPLEMENT_SERIAL(CTestItem, CObject, 1)

class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
public:
    // A body of a single byte keeps the expected bytes short and easy to tell from a CTestItem.
    BYTE m_b = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_b;
        else
            ar >> m_b;
    }
};
// The schema differs from that of CTestItem, so the two cannot be mixed up unnoticed.
IMPLEMENT_SERIAL(CTestOther, CObject, 2)

class CTestDynamic : public CObject {
    // Can be created by name but not serialised; its schema is 0xFFFF, which the error tests make
    // use of.
    DECLARE_DYNCREATE(CTestDynamic)
};
IMPLEMENT_DYNCREATE(CTestDynamic, CObject)

class CTestDerived : public CTestItem {
    // Has type information only, without a factory, so CreateObject has nothing to call and
    // returns null.
    DECLARE_DYNAMIC(CTestDerived)
};
IMPLEMENT_DYNAMIC(CTestDerived, CTestItem)

Bytes Contents(CFile& f) {
    // Takes the length first and then reads from the start, because after writing the position
    // stands at the end. An empty file skips the read, as an empty vector may have no buffer to
    // point to.
    Bytes b((size_t)f.GetLength());
    f.SeekToBegin();
    if (!b.empty()) f.Read(b.data(), (UINT)b.size());
    return b;
}

// Returns the bytes that the given writes produce. The archive is closed before the file is read
// because the last bytes may still be in its buffer.
Bytes Store(const std::function<void(CArchive&)>& write) {
    CMemFile f(4096);
    CArchive ar(&f, CArchive::store);
    write(ar);
    ar.Close();
    return Contents(f);
}

// Joins the parts in order, so that expected data can mix numbers with class names.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Leaves out the terminating zero: the archive writes a class name after its length, without a
// terminator.
Bytes Text(const char* s) {
    return Bytes(s, s + strlen(s));
}

// The cause of the archive exception thrown by load on the given bytes, -1 when none.
int LoadCause(Bytes bytes, const std::function<void(CArchive&)>& read) {
    // The file works directly on this buffer instead of a copy. The bytes are passed by value, so
    // they are writable and outlive both the file and the archive.
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    try {
        // Only archive exceptions are turned into a cause; another kind leaves the helper and
        // fails the test.
        read(ar);
    } catch (CArchiveException* e) {
        // The cause is copied first because Delete may free the exception.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(RuntimeClass, NamesSchemasCreationAndKinds) {
    EXPECT_STREQ(RUNTIME_CLASS(CTestItem)->m_lpszClassName, "CTestItem");
    EXPECT_EQ(RUNTIME_CLASS(CTestOther)->m_wSchema, 2u);
    // 0xFFFF is the schema of a class that is not serialisable, which IsSerializable confirms
    // below.
    EXPECT_EQ(RUNTIME_CLASS(CTestDynamic)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(CRuntimeClass::FromName("CTestOther"), RUNTIME_CLASS(CTestOther));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("CArchiveException"), RUNTIME_CLASS(CArchiveException));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);

    // The class is found by its name alone, as it is when an archive is loaded. The new object
    // belongs to the caller.
    CObject* p = CRuntimeClass::FromName("CTestDynamic")->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestDynamic));
    EXPECT_FALSE(p->IsSerializable());
    delete p;
    EXPECT_EQ(RUNTIME_CLASS(CTestDerived)->CreateObject(), nullptr);

    // IsKindOf follows the chain of base classes, here CTestDerived, CTestItem, CObject;
    // CTestOther is not on it.
    CTestDerived d;
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CTestDerived)));
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(d.IsKindOf(RUNTIME_CLASS(CTestOther)));
}

TEST(Archive, ScalarsAreLittleEndian) {
    Bytes b = Store([](CArchive& ar) {
        // The casts pick the overload and with it the number of bytes written.
        ar << (BYTE)0x12 << (WORD)0x3456 << (LONG)-2 << (DWORD)0x89ABCDEF << (short)-1 << 'A' << 1.0f << 2.0
           << (unsigned)7 << (int)0x01020304;
    });
    // 34 bytes with no padding or type marks: 0x3456 becomes 56 34, 1.0f is 0x3F800000 and becomes
    // 00 00 80 3F, and 2.0 is seven zero bytes and then 40.
    Bytes want = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0xFF,
                  0xFF, 0x41, 0x00, 0x00, 0x80, 0x3F, 0,    0,    0,    0,    0,    0,
                  0,    0x40, 7,    0,    0,    0,    0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(b, want);

    CMemFile f(b.data(), (UINT)b.size());
    CArchive ar(&f, CArchive::load);
    BYTE by;
    WORD w;
    LONG l;
    DWORD dw;
    short s;
    char c;
    float fl;
    double d;
    unsigned u;
    int i;
    // Nothing in the data tells the types apart, so they have to be read in the order in which
    // they were written.
    ar >> by >> w >> l >> dw >> s >> c >> fl >> d >> u >> i;
    EXPECT_EQ(by, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(fl, 1.0f);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_TRUE(ar.IsLoading());
    EXPECT_FALSE(ar.IsStoring());
    EXPECT_EQ(ar.GetFile(), &f);
}

TEST(Archive, CountAndStringForms) {
    // A count below 0xFFFF is one WORD. The value 0xFFFF is the escape that announces a DWORD, so
    // a count of 0xFFFF already needs the long form of 6 bytes.
    struct {
        DWORD count;
        Bytes bytes;
    } counts[] = {
        {0, {0, 0}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
    };
    for (auto& c : counts) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes) << c.count;
        DWORD got = 0;
        EXPECT_EQ(LoadCause(c.bytes, [&](CArchive& ar) { got = ar.ReadCount(); }), -1);
        EXPECT_EQ(got, c.count);
    }

    // A length below 255 takes one byte. From 255 on, 0xFF is followed by a WORD, and 0xFFFF in
    // that WORD is followed by a DWORD. 0xFFFE in the WORD marks UTF-16 text, so a string of
    // exactly that length has to use the DWORD form.
    struct {
        size_t length;
        Bytes head;
    } strings[] = {
        {0, {0}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
    };
    for (auto& s : strings) {
        CString text(std::string(s.length, 'x'));
        Bytes b = Store([&](CArchive& ar) { ar << text; });
        // The round brackets matter: they make as many copies of 'x' as the length says, while
        // braces would make a list of two bytes.
        EXPECT_EQ(b, Concat({s.head, Bytes(s.length, 'x')})) << s.length;
        // Starts with other text so that reading the empty string has to clear it.
        CString back("old");
        EXPECT_EQ(LoadCause(b, [&](CArchive& ar) { ar >> back; }), -1);
        EXPECT_EQ(back, text);
    }

    // cp932 bytes go as they are; the UTF-16 form is read and converted.
    EXPECT_EQ(Store([](CArchive& ar) { ar << CString("\x82\xA0"); }), (Bytes{2, 0x82, 0xA0}));
    CString wide;
    // 0xFF and the WORD 0xFFFE announce UTF-16, then comes a length of 1 in characters, not bytes,
    // and the unit 0x3042, which is 82 A0 in cp932.
    EXPECT_EQ(LoadCause({0xFF, 0xFE, 0xFF, 1, 0x42, 0x30}, [&](CArchive& ar) { ar >> wide; }), -1);
    EXPECT_EQ(wide, "\x82\xA0");
}

TEST(Archive, ObjectTaggingBytes) {
    CTestItem a, b;
    a.m_nValue = 1;
    b.m_nValue = 2;
    b.m_pLink = &a;
    CTestOther o1, o2;
    o1.m_b = 7;
    o2.m_b = 8;
    // The list covers a new class, a known class, an object written before, a null, and a second
    // class after all of these.
    Bytes got = Store([&](CArchive& ar) { ar << &a << &b << &a << (CObject*)nullptr << &o1 << &o2; });
    // The tag 0xFFFF opens a new class: schema, length of the name, name. A WORD with the high bit
    // set names a known class, so 0x8001 is class 1 followed by a new object; without that bit it
    // refers to an object. CTestOther becomes 4 because the second CTestItem already took 3.
    Bytes want = Concat({
        {0xFF, 0xFF, 1, 0, 9, 0},
        Text("CTestItem"),
        {1, 0, 0, 0, 0, 0},                   // new class 1, object 2
        {0x01, 0x80, 2, 0, 0, 0, 0x02, 0x00}, // class 1 again, object 3 -> 2
        {0x02, 0x00},                         // object 2 again
        {0x00, 0x00},                         // null
        {0xFF, 0xFF, 2, 0, 10, 0},
        Text("CTestOther"),
        {7},             // new class 4, object 5
        {0x04, 0x80, 8}, // class 4 again, object 6
    });
    EXPECT_EQ(got, want);

    CMemFile f(got.data(), (UINT)got.size());
    CArchive ar(&f, CArchive::load);
    CTestItem *la, *lb, *la2;
    CObject *ln, *lo1;
    CTestOther* lo2;
    ar >> la >> lb >> la2 >> ln;
    // Passing a class makes the archive check the object's type, which the plain CObject pointer
    // could not ask for.
    lo1 = ar.ReadObject(RUNTIME_CLASS(CTestOther));
    ar >> lo2;
    EXPECT_EQ(la->m_nValue, 1);
    EXPECT_EQ(la->m_pLink, nullptr);
    EXPECT_EQ(lb->m_nValue, 2);
    // A link must come back as the very object read earlier, not as a copy with the same value.
    EXPECT_EQ(lb->m_pLink, la);
    EXPECT_EQ(la2, la);
    EXPECT_EQ(ln, nullptr);
    ASSERT_TRUE(lo1->IsKindOf(RUNTIME_CLASS(CTestOther)));
    EXPECT_EQ(static_cast<CTestOther*>(lo1)->m_b, 7);
    EXPECT_EQ(lo2->m_b, 8);
    // The second pointer to the first item and the link of the second item are this same object,
    // so neither is deleted again.
    delete la;
    delete lb;
    delete lo1;
    delete lo2;
}

TEST(Archive, BigIndexesEscape) {
    // 0x7FFD objects after the class take indexes 2..0x7FFE; the next one is 0x7FFF.
    std::vector<CTestOther> many(0x7FFE);
    // These two come after more than 0x7FFF indexes are taken, so their class and object numbers
    // no longer fit into a short tag.
    CTestItem item;
    CTestItem item2;
    Bytes got = Store([&](CArchive& ar) {
        for (auto& o : many) ar << &o;
        ar << &many.back(); // index 0x7FFF
        ar << &item;        // new class 0x8000, object 0x8001
        ar << &item2;       // class 0x8000 again
        ar << &item;        // object 0x8001 again
    });
    size_t tail = 0;
    // The WORD 0x7FFF announces a DWORD tag, so index 0x7FFF itself already needs the long form.
    // In that form the class mark is the top bit of the DWORD: class 0x8000 is written as
    // 0x80008000, while object 0x8001 is plain 0x00008001.
    Bytes want = Concat({
        {0xFF, 0x7F, 0xFF, 0x7F, 0, 0},
        {0xFF, 0xFF, 1, 0, 9, 0},
        Text("CTestItem"),
        {0, 0, 0, 0, 0, 0},
        {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80},
        {0, 0, 0, 0, 0, 0},
        {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00},
    });
    // Only the end is compared; the tens of thousands of short records before it are checked by
    // loading them.
    tail = got.size() - want.size();
    EXPECT_EQ(Bytes(got.begin() + tail, got.end()), want);

    CMemFile f(got.data(), (UINT)got.size());
    CArchive ar(&f, CArchive::load);
    std::vector<CObject*> loaded;
    // The four extra reads are the repeated last object, the item, the second item, and the first
    // item again.
    for (size_t i = 0; i < many.size() + 4; ++i) loaded.push_back(ar.ReadObject(nullptr));
    EXPECT_EQ(loaded[many.size()], loaded[many.size() - 1]);
    EXPECT_TRUE(loaded[many.size() + 1]->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_TRUE(loaded[many.size() + 2]->IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_EQ(loaded[many.size() + 3], loaded[many.size() + 1]);
    // The repeated entries are skipped here, since they point to objects that are deleted under
    // their first position.
    for (size_t i = 0; i < many.size(); ++i) delete loaded[i];
    delete loaded[many.size() + 1];
    delete loaded[many.size() + 2];
}

TEST(Archive, LoadErrors) {
    // A null class accepts whatever the data names, so the errors below come from the data and not
    // from a type that was asked for.
    auto readOne = [](CArchive& ar) {
        CObject* p = ar.ReadObject(nullptr);
        delete p;
    };
    Bytes unknown = Concat({{0xFF, 0xFF, 1, 0, 3, 0}, Text("Foo")});
    // Names a known class correctly but gives schema 9 where the class declares 1.
    Bytes badSchema = Concat({{0xFF, 0xFF, 9, 0, 9, 0}, Text("CTestItem"), {1, 0, 0, 0, 0, 0}});
    // The stored schema 0xFFFF equals the one of the class, so comparing schemas would not refuse
    // it; the class has to be rejected for not being serialisable.
    Bytes notSerial = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 12, 0}, Text("CTestDynamic")});
    EXPECT_EQ(LoadCause(unknown, readOne), CArchiveException::badClass);
    EXPECT_EQ(LoadCause(badSchema, readOne), CArchiveException::badSchema);
    EXPECT_EQ(LoadCause(notSerial, readOne), CArchiveException::badClass);
    // Nothing has been read yet, so the object index 5 here and the class index 3 in the next
    // check refer to nothing.
    EXPECT_EQ(LoadCause({0x05, 0x00}, readOne), CArchiveException::badIndex);
    EXPECT_EQ(LoadCause({0x03, 0x80}, readOne), CArchiveException::badIndex);

    // A class other than the one asked for.
    Bytes other = Concat({{0xFF, 0xFF, 2, 0, 10, 0}, Text("CTestOther"), {7}});
    // The record itself is valid; only the requested class makes it an error.
    EXPECT_EQ(LoadCause(other, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestItem)); }),
              CArchiveException::badClass);

    // A new class cannot be written when it is not serialisable.
    CTestDynamic dyn;
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    try {
        ar << &dyn;
        // Reached only if the write did not throw.
        FAIL();
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
}

// Every case ends before the value it asks for is complete, and each must give the same cause,
// whether the cut falls in a number, a length, a text or an object.
TEST(Archive, EveryShortReadThrowsEndOfFile) {
    const int eof = CArchiveException::endOfFile;
    EXPECT_EQ(LoadCause({},
                        [](CArchive& ar) {
                            BYTE b;
                            ar >> b;
                        }),
              eof);
    EXPECT_EQ(LoadCause({1},
                        [](CArchive& ar) {
                            WORD w;
                            ar >> w;
                        }),
              eof);
    EXPECT_EQ(LoadCause({1, 2, 3},
                        [](CArchive& ar) {
                            int i;
                            ar >> i;
                        }),
              eof);
    EXPECT_EQ(LoadCause({1, 2, 3, 4, 5, 6, 7},
                        [](CArchive& ar) {
                            double d;
                            ar >> d;
                        }),
              eof);
    // A raw read has to throw as well, not return a smaller number of bytes.
    EXPECT_EQ(LoadCause({1, 2},
                        [](CArchive& ar) {
                            BYTE b[3];
                            ar.Read(b, 3);
                        }),
              eof);
    // The escape 0xFFFF promises a DWORD, of which only one byte follows.
    EXPECT_EQ(LoadCause({0xFF, 0xFF, 1}, [](CArchive& ar) { ar.ReadCount(); }), eof);
    EXPECT_EQ(LoadCause({5, 'a', 'b'},
                        [](CArchive& ar) {
                            CString s;
                            ar >> s;
                        }),
              eof);
    // A damaged length fails at the end of the data, not in allocation.
    EXPECT_EQ(LoadCause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
                        [](CArchive& ar) {
                            CString s;
                            ar >> s;
                        }),
              eof);
    // The class header is whole, but the body stops after two of the four bytes of the value.
    Bytes cut = Concat({{0xFF, 0xFF, 1, 0, 9, 0}, Text("CTestItem"), {1, 0}});
    EXPECT_EQ(LoadCause(cut, [](CArchive& ar) { ar.ReadObject(nullptr); }), eof);
    // Cut inside the class name: 9 characters are announced and one is present.
    EXPECT_EQ(LoadCause({0xFF, 0xFF, 1, 0, 9, 0, 'C'}, [](CArchive& ar) { ar.ReadObject(nullptr); }), eof);
}

TEST(Archive, BuffersAndGivesBackUnreadBytes) {
    // Many small writes through a small buffer arrive in order.
    CMemFile f(16);
    {
        CArchive ar(&f, CArchive::store, 64);
        // 2000 bytes pass through a buffer of 64, so it has to be emptied many times.
        for (int i = 0; i < 1000; ++i) ar << (WORD)i;
        BYTE big[300];
        for (int i = 0; i < 300; ++i) big[i] = (BYTE)i;
        // This block is larger than the buffer itself, and must land after the bytes still waiting
        // there: 2000 + 300 = 2300.
        ar.Write(big, sizeof big);
        ar.Flush();
        EXPECT_EQ(f.GetLength(), 2300u);
    } // the destructor has nothing left to write
    EXPECT_EQ(f.GetLength(), 2300u);

    f.SeekToBegin();
    CArchive ar(&f, CArchive::load, 64);
    WORD w = 0;
    for (int i = 0; i < 1000; ++i) {
        ar >> w;
        ASSERT_EQ(w, i);
    }
    // One more byte puts the reader at 2001, which is not a multiple of the buffer size, so the
    // archive has read further ahead in the file.
    BYTE b;
    ar >> b;
    ar.Close();
    // Close moves the file back over what was buffered but not read, so that someone else can go
    // on from there. It also lets go of the file.
    EXPECT_EQ(f.GetPosition(), 2001u);
    EXPECT_EQ(ar.GetFile(), nullptr);
}

TEST(Archive, AFailedWriteKeepsFailing) {
    // The file takes 8 bytes; the first flush fails, and so does everything after it, even
    // when the first failure was caught on the way.
    BYTE room[8];
    // A file placed on a given buffer without a growth step cannot become larger than that buffer.
    CMemFile f(room, sizeof room);
    CArchive ar(&f, CArchive::store, 64);
    for (int i = 0; i < 10; ++i) ar << i; // 40 bytes, still in the buffer
    // Swallows the first failure, as a careless caller might; the checks below are about what
    // happens afterwards.
    try {
        ar.Flush();
    } catch (CException* e) {
        e->Delete();
    }
    // Catches the base class because the failure may come from the file as well as from the
    // archive.
    auto fails = [](const std::function<void()>& op) {
        try {
            op();
        } catch (CException* e) {
            e->Delete();
            return true;
        }
        return false;
    };
    // Four bytes would fit into the buffer, so this throws only if the archive remembers that it
    // has failed.
    EXPECT_TRUE(fails([&] { ar << 1; }));
    EXPECT_TRUE(fails([&] { ar.Close(); }));
}

// Data from outside names only the classes the reader allows: anything else, a reference to an
// object read before and a null are refused before an object is made.
TEST(Archive, ReadObjectOfAllowsOnlyTheGivenClasses) {
    CTestItem a;
    a.m_nValue = 3;
    CTestOther o;
    // Holds the three kinds of tag in order: a new object, a reference to it, and a null.
    const Bytes items = Store([&](CArchive& ar) { ar << &a << &a << (CObject*)nullptr; });
    const Bytes other = Store([&](CArchive& ar) { ar << &o; });
    CObject* got = nullptr;
    EXPECT_EQ(LoadCause(items, [&](CArchive& ar) { got = ar.ReadObjectOf({RUNTIME_CLASS(CTestItem)}); }), -1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(static_cast<CTestItem*>(got)->m_nValue, 3);
    delete got;
    struct Case {
        const char* what;
        const Bytes* bytes;
        int reads;
    };
    // In the second case the first read succeeds and the second meets the reference. The object
    // made before the refusal is kept in the vector, so it can still be deleted.
    for (const Case& c : {Case{"another class", &other, 1}, Case{"an object again", &items, 2}}) {
        std::vector<CObject*> made;
        EXPECT_EQ(LoadCause(*c.bytes,
                            [&](CArchive& ar) {
                                for (int i = 0; i < c.reads; ++i)
                                    made.push_back(ar.ReadObjectOf({RUNTIME_CLASS(CTestItem)}));
                            }),
                  CArchiveException::badClass)
            << c.what;
        for (CObject* p : made) delete p;
    }
    // The null is stored on its own, so that no earlier tag can be the cause of the refusal.
    const Bytes null = Store([&](CArchive& ar) { ar << (CObject*)nullptr; });
    EXPECT_EQ(LoadCause(null, [&](CArchive& ar) { ar.ReadObjectOf({RUNTIME_CLASS(CTestItem)}); }),
              CArchiveException::badClass);
}
