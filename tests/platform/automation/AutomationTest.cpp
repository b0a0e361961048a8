// Values, the dispatch driver against a member table, the ProgID registry and the recording
// fake: what the automation wrappers rely on.
#include "platform/automation/DispatchDriver.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/automation/RecordingServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length comes from the BSTR's own prefix, so embedded zeros survive, and a null BSTR, whose
// length is 0, gives an empty string.
std::u16string Text(BSTR b) {
    return std::u16string(b ? b : u"", SysStringLen(b));
}

// Remembers what each call brought, in declaration order, and answers by member.
class CProbe : public CDispatchObject {
public:
    // Echo and Fixed append here; Width, Child and Refuse leave it alone, so tests can count
    // entries exactly.
    std::vector<std::string> seen;
    LONG width = 0;

    // Joins the variant type numbers of the arguments with commas: a BSTR (8) followed by an I4
    // (3) is remembered as "8,3". The first argument goes back as the result.
    void Echo(CDispatchCall& call) {
        std::string line;
        for (UINT i = 0; i < call.Count(); ++i) {
            const VARIANT& v = call.Arg(i);
            line += (i ? "," : "") + std::to_string(v.vt);
        }
        seen.push_back(line);
        // With no arguments there is nothing at index 0 to read, hence the empty string.
        call.ReturnString(call.Count() ? call.String(0) : u"");
    }
    // One handler serves both directions, since its table row carries the get and put flags
    // together; IsPut tells them apart.
    void Width(CDispatchCall& call) {
        if (call.IsPut())
            width = call.Long(0);
        else
            call.ReturnLong(width);
    }
    // Each get makes a fresh probe, whose reference passes to whoever asked for it.
    void Child(CDispatchCall& call) { call.ReturnObject(new CProbe); }
    void Refuse(CDispatchCall&) { CDispatchCall::Raise(u"保存できません"); }
    void Fixed(CDispatchCall& call) { seen.push_back("fixed " + std::to_string(call.Long(0))); }

protected:
    // Built once and shared by all probes. The named rows carry 0 as identifier, so tests ask IdOf
    // for the real one; the last row has no name and is reached by its number, 131.
    const CDispatchTable& GetDispatchTable() const override {
        static const CDispatchTable table{
            {u"Echo", 0, DISPATCH_METHOD, &Member<CProbe, &CProbe::Echo>},
            {u"Width", 0, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, &Member<CProbe, &CProbe::Width>},
            {u"Child", 0, DISPATCH_PROPERTYGET, &Member<CProbe, &CProbe::Child>},
            {u"Refuse", 0, DISPATCH_METHOD, &Member<CProbe, &CProbe::Refuse>},
            {nullptr, 131, DISPATCH_PROPERTYPUT, &Member<CProbe, &CProbe::Fixed>},
        };
        return table;
    }
};

// The status is dropped on purpose: callers look at the identifier alone. Starting from 12345
// rather than -1 shows whether a failed look-up really wrote DISPID_UNKNOWN.
DISPID IdOf(IDispatch* p, const WCHAR* name) {
    DISPID id = 12345;
    p->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id);
    return id;
}

} // namespace

TEST(Variant, StringsObjectsAndCopies) {
    BSTR b = SysAllocString(u"数式");
    EXPECT_EQ(SysStringLen(b), 2u);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    VARIANT v, w;
    VariantInit(&v);
    VariantInit(&w);
    // From here v owns the string, so clearing v frees it and b needs no SysFreeString.
    v.vt = VT_BSTR, v.bstrVal = b;
    ASSERT_EQ(VariantCopy(&w, &v), S_OK);
    // A copied BSTR is a new allocation, which is why both variants have to be cleared.
    EXPECT_NE(w.bstrVal, v.bstrVal);
    EXPECT_EQ(Text(w.bstrVal), u"数式");
    VariantClear(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    VariantClear(&w);

    // An object gains a reference with each copy and loses it with each clear.
    const long before = CDispatchObject::LiveObjects();
    // The variant takes over the reference that new hands out. The copy makes it two, clearing v
    // leaves one, and clearing w ends the object.
    v.vt = VT_DISPATCH, v.pdispVal = new CProbe;
    VariantCopy(&w, &v);
    VariantClear(&v);
    // One more object than before, not two: copying a variant shares the object instead of cloning
    // it.
    EXPECT_EQ(CDispatchObject::LiveObjects(), before + 1);
    VariantClear(&w);
    EXPECT_EQ(CDispatchObject::LiveObjects(), before);

    // By reference: VariantCopyInd gives the value pointed at.
    LONG n = 7;
    // A by-reference variant only points at n and owns nothing, so v needs no clearing afterwards.
    v.vt = VT_I4 | VT_BYREF, v.plVal = &n;
    ASSERT_EQ(VariantCopyInd(&w, &v), S_OK);
    EXPECT_EQ(w.vt, VT_I4);
    EXPECT_EQ(w.lVal, 7);
}

TEST(DispatchDriver, ArgumentKindsOrderAndResults) {
    // The driver adopts the new probe's reference and releases it when it goes out of scope; the
    // probe pointer below is borrowed and good only while d holds the object.
    COleDispatchDriver d(new CProbe);
    auto* probe = static_cast<CProbe*>(d.m_lpDispatch);
    const DISPID echo = IdOf(d.m_lpDispatch, u"echo"); // names ignore case
    ASSERT_NE(echo, DISPID_UNKNOWN);

    // An error variant holding DISP_E_PARAMNOTFOUND is how Automation callers leave out an
    // optional argument.
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR, missing.scode = DISP_E_PARAMNOTFOUND;
    VARIANT byValue;
    VariantInit(&byValue);
    byValue.vt = VT_I2, byValue.iVal = 5;
    CString result;
    const CString narrow(u"ａ"); // cp932
    // The VTS literals join into one string with a kind for each argument, and the values after it
    // are read by that string alone. Number, order and C type must therefore agree; 0.5 is passed
    // as a double because variadic calls promote float.
    d.InvokeHelper(echo, DISPATCH_METHOD, VT_BSTR, &result,
                   (const BYTE*)(VTS_BSTR VTS_WBSTR VTS_I4 VTS_R4 VTS_BOOL VTS_PVARIANT VTS_VARIANT),
                   narrow.GetString(), u"b", 3, 0.5, TRUE, &missing, &byValue);
    // Declaration order reaches the server; by-reference variants stand for what they hold.
    ASSERT_EQ(probe->seen.size(), 1u);
    // Traced: both strings arrive as BSTR (8,8), then I4 (3), R4 (4), BOOL (11), the omitted
    // argument as ERROR (10) and byValue as I2 (2). IDispatch carries arguments last to first, so
    // this also proves that the order is turned back.
    EXPECT_EQ(probe->seen[0], "8,8,3,4,11,10,2");
    // The cp932 text went out as a BSTR and came back through Echo, so equality covers the
    // conversion both ways.
    EXPECT_EQ(result, narrow);

    // Properties: put then get; a fixed identifier without a name.
    d.SetProperty(IdOf(d.m_lpDispatch, u"Width"), VT_I4, 42);
    LONG width = 0;
    d.GetProperty(IdOf(d.m_lpDispatch, u"Width"), VT_I4, &width);
    EXPECT_EQ(width, 42);
    d.InvokeHelper(131, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, (const BYTE*)VTS_I4, 0);
    EXPECT_EQ(probe->seen.back(), "fixed 0");
    // The probe answers with a LONG; asking for VT_R4 makes the driver convert it, 42 to 42.0.
    float asFloat = 0;
    d.InvokeHelper(IdOf(d.m_lpDispatch, u"Width"), DISPATCH_PROPERTYGET, VT_R4, &asFloat,
                   (const BYTE*)VTS_NONE);
    EXPECT_EQ(asFloat, 42.f);

    // An object result belongs to the caller.
    const long live = CDispatchObject::LiveObjects();
    LPDISPATCH child = nullptr;
    d.InvokeHelper(IdOf(d.m_lpDispatch, u"Child"), DISPATCH_PROPERTYGET, VT_DISPATCH, &child,
                   (const BYTE*)VTS_NONE);
    ASSERT_NE(child, nullptr);
    { COleDispatchDriver owner(child); }
    // The braces end owner's life before this count. InvokeHelper left the child's reference with
    // the caller, the driver adopted it, and its destructor gave it back.
    EXPECT_EQ(CDispatchObject::LiveObjects(), live);
}

TEST(DispatchDriver, FailuresRaiseTheClassLibraryExceptions) {
    COleDispatchDriver d(new CProbe);
    // An error of the object's own: its description.
    try {
        d.InvokeHelper(IdOf(d.m_lpDispatch, u"Refuse"), DISPATCH_METHOD, VT_EMPTY, nullptr,
                       (const BYTE*)VTS_NONE);
        FAIL();
    } catch (COleDispatchException* e) {
        // The text given to Raise as UTF-16 must come out equal to the same literal converted to
        // CString.
        EXPECT_EQ(e->m_strDescription, CString(u"保存できません"));
        // These exceptions are thrown by pointer, so the catcher has to dispose of them with
        // Delete.
        e->Delete();
    }
    // An unknown name leaves -1, and invoking it fails with the status.
    const DISPID unknown = IdOf(d.m_lpDispatch, u"NoSuchMember");
    EXPECT_EQ(unknown, DISPID_UNKNOWN);
    // Besides the unknown name, the rows try a put on Child, which is registered for get alone,
    // and an object handed to Width, which wants a LONG.
    struct Case {
        DISPID id;
        WORD flags;
        const char* kinds;
        SCODE sc;
    } cases[] = {
        {unknown, DISPATCH_METHOD, VTS_NONE, DISP_E_MEMBERNOTFOUND},
        {IdOf(d.m_lpDispatch, u"Child"), DISPATCH_PROPERTYPUT, VTS_I4, DISP_E_MEMBERNOTFOUND},
        {IdOf(d.m_lpDispatch, u"Width"), DISPATCH_PROPERTYPUT, VTS_DISPATCH, DISP_E_TYPEMISMATCH},
    };
    for (const Case& c : cases) {
        try {
            d.InvokeHelper(c.id, c.flags, VT_EMPTY, nullptr, (const BYTE*)c.kinds, nullptr);
            ADD_FAILURE() << c.id;
        } catch (COleException* e) {
            // Failures known only by a status arrive as COleException with the code in m_sc,
            // unlike the COleDispatchException that carries an object's own description.
            EXPECT_EQ(e->m_sc, c.sc);
            e->Delete();
        }
    }
}

TEST(ProgIdRegistry, FactoriesByName) {
    COleException error;
    COleDispatchDriver d;
    // Nothing is registered under the name yet; the reason lands in the exception object passed in
    // rather than being thrown.
    EXPECT_FALSE(d.CreateDispatch("Probe.Application", &error));
    EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
    AfxRegisterAutomationFactory("Probe.Application", [] { return static_cast<IDispatch*>(new CProbe); });
    // The name was registered with capitals, so this also shows that look-up ignores case.
    EXPECT_TRUE(d.CreateDispatch("probe.application"));
    EXPECT_NE(d.m_lpDispatch, nullptr);
    d.ReleaseDispatch();
    // Registering a name again replaces its factory. One that yields no object is reported as
    // E_FAIL, distinct from a name nobody registered.
    AfxRegisterAutomationFactory("Probe.Application", [] { return static_cast<IDispatch*>(nullptr); });
    EXPECT_FALSE(d.CreateDispatch("Probe.Application", &error));
    EXPECT_EQ(error.m_sc, E_FAIL);
    // A null factory removes the entry, so the name is no longer registered when the test ends.
    AfxRegisterAutomationFactory("Probe.Application", nullptr);
    EXPECT_FALSE(AfxIsAutomationFactoryRegistered("Probe.Application"));
}

TEST(RecordingServer, RecordsLookUpsAndCallsAndAnswersAsScripted) {
    CRecordingServer server;
    // A member with a second name hands out an object of that class; one without has a plain
    // value. Member(17) has no name, is called by number and appears in the log as "#17".
    server.AddClass(u"App", {{u"Documents", u"Docs"}, {u"Visible"}, CRecordingServer::Member(17)});
    server.AddClass(u"Docs", {{u"Add", u"Doc"}, {u"Count"}});
    server.AddClass(u"Doc", {});
    server.RegisterAs("Fake.Application", u"App");
    {
        COleDispatchDriver app;
        ASSERT_TRUE(app.CreateDispatch("Fake.Application"));
        LPDISPATCH docs = nullptr;
        app.InvokeHelper(IdOf(app.m_lpDispatch, u"Documents"), DISPATCH_PROPERTYGET, VT_DISPATCH, &docs,
                         (const BYTE*)VTS_NONE);
        // documents adopts the reference, so the raw docs pointer stays usable below for as long
        // as this driver lives.
        COleDispatchDriver documents(docs);
        app.InvokeHelper(IdOf(app.m_lpDispatch, u"Visible"), DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                         (const BYTE*)VTS_BOOL, FALSE);
        app.InvokeHelper(17, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, (const BYTE*)VTS_R4, 1.5);
        VARIANT missing;
        VariantInit(&missing);
        missing.vt = VT_ERROR, missing.scode = DISP_E_PARAMNOTFOUND;
        LPDISPATCH doc = nullptr;
        documents.InvokeHelper(IdOf(docs, u"Add"), DISPATCH_METHOD, VT_DISPATCH, &doc,
                               (const BYTE*)(VTS_PVARIANT VTS_PVARIANT), &missing, &missing);
        COleDispatchDriver document(doc);
        // The answer is scripted before the call that needs it, keyed by class and member.
        server.Answer("Docs.Count", {4});
        LONG count = 0;
        documents.InvokeHelper(IdOf(docs, u"Count"), DISPATCH_PROPERTYGET, VT_I4, &count,
                               (const BYTE*)VTS_NONE);
        EXPECT_EQ(count, 4);
        // Scripted failures: the server's own error, then a forgotten name.
        server.Raise("App.Visible", "いいえ");
        try {
            app.InvokeHelper(IdOf(app.m_lpDispatch, u"Visible"), DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                             (const BYTE*)VTS_BOOL, TRUE);
            ADD_FAILURE();
        } catch (COleDispatchException* e) {
            EXPECT_EQ(e->m_strDescription, CString(u"いいえ"));
            e->Delete();
        }
        // Visible is declared in the class yet can no longer be looked up, while Quit was never
        // declared; a caller sees the same -1 for both.
        server.Forget("App.Visible");
        EXPECT_EQ(IdOf(app.m_lpDispatch, u"Visible"), DISPID_UNKNOWN);
        EXPECT_EQ(IdOf(app.m_lpDispatch, u"Quit"), DISPID_UNKNOWN);
    }
    // "?" marks a name look-up, logged even when it fails; number 17 has none because it was
    // invoked directly. Puts show type and value, with TRUE as -1, and the put that raised is
    // logged as well. "&" marks an argument passed by reference.
    const std::vector<std::string> expected = {
        "create App",           "? App.Documents",  "App.Documents", "? App.Visible",
        "App.Visible = BOOL:0", "App.#17 = R4:1.5", "? Docs.Add",    "Docs.Add(&ERR, &ERR)",
        "? Docs.Count",         "Docs.Count",       "? App.Visible", "App.Visible = BOOL:-1",
        "? App.Visible",        "? App.Quit",
    };
    EXPECT_EQ(server.Log(), expected);
    // Checked after the inner scope has closed, when the three drivers have released App, Docs and
    // Doc.
    EXPECT_EQ(server.LiveObjects(), 0);
}
