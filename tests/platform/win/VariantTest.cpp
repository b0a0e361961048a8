#include "platform/win/Variant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

_variant_t Null() {
    _variant_t v;
    v.vt = VT_NULL;
    return v;
}

TEST(Variant, ConvertsBetweenNumbersAndText) {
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
    EXPECT_NE(a.bstrVal, b.bstrVal);
    EXPECT_EQ(std::u16string(b.bstrVal), u"数学");
    // In cp932 for the search's strings.
    EXPECT_STREQ((const char*)_bstr_t(b), "\x90\x94\x8a\x77");
    _variant_t c("\x90\x94\x8a\x77");
    EXPECT_EQ(std::u16string(c.bstrVal), u"数学");
    VARIANT v = b.Detach();
    EXPECT_EQ(b.vt, VT_EMPTY);
    VariantChangeType(&v, &v, 0, VT_I4);
    EXPECT_EQ(v.vt, VT_BSTR); // unchanged after a failure
    VariantClear(&v);
    EXPECT_EQ(v.vt, VT_EMPTY);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
}

} // namespace
