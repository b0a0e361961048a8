/*
 * Runs VARIANT conversions through tables of inputs and expected results. Numbers, text, null and
 * empty values go through VariantChangeType and through the casts of _variant_t and _bstr_t, which
 * have to agree. Other tests follow a BSTR through copying and Detach, to pin down who frees it,
 * and the text form of numbers and truth values. Failing conversions are expected to report an
 * HRESULT, or to throw _com_error from a cast. The locale test changes process-wide state and
 * restores it.
 */
#include "platform/win/Variant.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// A default _variant_t is VT_EMPTY, so the tag is set by hand; VT_NULL has no payload to fill. The
// two differ in the table below: empty converts to 0, null is a type mismatch.
_variant_t Null() {
    _variant_t v;
    v.vt = VT_NULL;
    return v;
}

TEST(Variant, ConvertsBetweenNumbersAndText) {
    // i2 and i4 are the results expected for VT_I2 and VT_I4. The numbers are compared only where
    // the result is S_OK, so the zeros in failing rows are fillers, and a null text skips the text
    // check.
    struct Case {
        const char* what;
        _variant_t value;
        HRESULT i2, i4;
        SHORT short_;
        LONG long_;
        const char* text;
    } cases[] = {
        {"short", _variant_t((SHORT)-7), S_OK, S_OK, -7, -7, "-7"},
        {"long", _variant_t((LONG)70000), DISP_E_OVERFLOW, S_OK, 0, 70000, "70000"},
        {"double", _variant_t(2.5), S_OK, S_OK, 2, 2, "2.5"}, // half to even
        {"double up", _variant_t(3.5), S_OK, S_OK, 4, 4, "3.5"},
        {"text", _variant_t(" 12 "), S_OK, S_OK, 12, 12, " 12 "},
        {"text decimal", _variant_t("-1.5"), S_OK, S_OK, -2, -2, "-1.5"},
        {"words", _variant_t("abc"), DISP_E_TYPEMISMATCH, DISP_E_TYPEMISMATCH, 0, 0, "abc"},
        {"empty text", _variant_t(""), DISP_E_TYPEMISMATCH, DISP_E_TYPEMISMATCH, 0, 0, ""},
        {"huge text", _variant_t(std::string(400, '9').c_str()), DISP_E_TYPEMISMATCH, DISP_E_TYPEMISMATCH, 0,
         0, nullptr},
        {"big text", _variant_t("99999999999"), DISP_E_OVERFLOW, DISP_E_OVERFLOW, 0, 0, "99999999999"},
        {"null", Null(), DISP_E_TYPEMISMATCH, DISP_E_TYPEMISMATCH, 0, 0, ""},
        {"empty", _variant_t(), S_OK, S_OK, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &c.value, 0, VT_I2), c.i2);
        if (c.i2 == S_OK) {
            EXPECT_EQ(out.iVal, c.short_);
        }
        EXPECT_EQ(VariantChangeType(&out, &c.value, 0, VT_I4), c.i4);
        if (c.i4 == S_OK) {
            EXPECT_EQ(out.lVal, c.long_);
            // The cast makes the same conversion as the call above but has no HRESULT to return,
            // so a failure surfaces as _com_error.
            EXPECT_EQ((LONG)c.value, c.long_);
        } else {
            EXPECT_THROW((void)(LONG)c.value, _com_error);
        }
        if (c.text) {
            EXPECT_STREQ((const char*)_bstr_t(c.value), c.text);
        }
        VariantClear(&out);
    }
}

TEST(Variant, TextIsOwnedAndCopied) {
    _variant_t a(u"数学");
    ASSERT_EQ(a.vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(a.bstrVal), 2u);
    _variant_t b = a;
    // A copy allocates its own BSTR; with a shared pointer both destructors would free the same
    // string.
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_EQ(std::u16string(b.bstrVal), u"数学");
    // In cp932 for the search's strings.
    EXPECT_STREQ((const char*)_bstr_t(b), "\x90\x94\x8a\x77");
    _variant_t c("\x90\x94\x8a\x77");
    EXPECT_EQ(std::u16string(c.bstrVal), u"数学");
    // Detach hands the string to v and leaves b empty, so v now needs the VariantClear below.
    VARIANT v = b.Detach();
    EXPECT_EQ(b.vt, VT_EMPTY);
    // Source and destination are the same VARIANT. The text is no number, so the conversion fails
    // and must leave the string in place.
    VariantChangeType(&v, &v, 0, VT_I4);
    EXPECT_EQ(v.vt, VT_BSTR); // unchanged after a failure
    VariantClear(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

TEST(Variant, ConvertsTheAutomationKinds) {
    struct Case {
        VARIANT in;
        VARTYPE to;
        HRESULT hr;
        double value; // numeric result, or -1 for TRUE
    };
    auto i4 = [](LONG v) {
        VARIANT x{};
        x.vt = VT_I4, x.lVal = v;
        return x;
    };
    auto r8 = [](double v) {
        VARIANT x{};
        x.vt = VT_R8, x.dblVal = v;
        return x;
    };
    auto b = [](bool v) {
        VARIANT x{};
        x.vt = VT_BOOL, x.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
        return x;
    };
    _variant_t text(u" 2.5 ");
    // byRef stores this variable's address, so it has to outlive the conversions.
    LONG pointedAt = 9;
    VARIANT byRef{};
    byRef.vt = VT_I4 | VT_BYREF, byRef.plVal = &pointedAt;
    VARIANT object{};
    object.vt = VT_DISPATCH;
    VARIANT strange{};
    // No Automation type has this tag, which gives DISP_E_BADVARTYPE instead of the mismatch of a
    // known but unconvertible kind.
    strange.vt = 0x77;
    const Case cases[] = {
        {i4(3), VT_R4, S_OK, 3},
        {r8(2.5), VT_I4, S_OK, 2},
        {r8(3.5), VT_I4, S_OK, 4},
        {r8(-2.5), VT_I4, S_OK, -2},
        {b(true), VT_I4, S_OK, -1},
        {i4(2), VT_BOOL, S_OK, -1},
        {i4(0), VT_BOOL, S_OK, 0},
        {text, VT_R8, S_OK, 2.5},
        {byRef, VT_R8, S_OK, 9},
        {object, VT_I4, DISP_E_TYPEMISMATCH, 0},
        {strange, VT_I4, DISP_E_BADVARTYPE, 0},
        {r8(1e12), VT_I4, DISP_E_OVERFLOW, 0},
        {r8(1e300), VT_R4, DISP_E_OVERFLOW, 0},
    };
    for (const Case& c : cases) {
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &c.in, 0, c.to), c.hr) << c.in.vt << "->" << c.to;
        if (c.hr != S_OK) continue;
        EXPECT_EQ(out.vt, c.to);
        // The result sits in a different union member for each target type. VARIANT_TRUE is -1, so
        // converting 2 to VT_BOOL yields -1.
        const double got = c.to == VT_R4     ? out.fltVal
                           : c.to == VT_R8   ? out.dblVal
                           : c.to == VT_BOOL ? out.boolVal
                                             : out.lVal;
        EXPECT_EQ(got, c.value) << c.in.vt << "->" << c.to;
    }
}

TEST(Variant, NumbersAndTruthBecomeTextInTheCForm) {
    auto text = [](const VARIANT& in, USHORT flags) {
        VARIANT out;
        VariantInit(&out);
        EXPECT_EQ(VariantChangeType(&out, &in, flags, VT_BSTR), S_OK);
        // An empty BSTR may be a null pointer, which std::u16string must not be given.
        const std::u16string s(out.bstrVal ? out.bstrVal : u"", SysStringLen(out.bstrVal));
        VariantClear(&out);
        return s;
    };
    VARIANT v{};
    v.vt = VT_BOOL, v.boolVal = VARIANT_TRUE;
    EXPECT_EQ(text(v, 0), u"-1");
    EXPECT_EQ(text(v, VARIANT_ALPHABOOL), u"True");
    v.boolVal = VARIANT_FALSE;
    EXPECT_EQ(text(v, VARIANT_ALPHABOOL), u"False");
    v.vt = VT_R4, v.fltVal = 0.1f;
    EXPECT_EQ(text(v, 0), u"0.1");
    // A decimal comma in the C library's locale does not reach the text.
    const char* was = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale may overwrite the string it returned, so the name is copied before the
    // locale changes.
    const std::string saved = was ? was : "C";
    // With neither locale installed the check is skipped, not failed.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        v.vt = VT_R8, v.dblVal = 0.5;
        EXPECT_EQ(text(v, 0), u"0.5");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
