// The arguments and results of Ichitaro's library calls as the export writes them: whole numbers
// VT_I4, sizes VT_R8, texts VT_BSTR, left-out arguments VT_ERROR; each argument owns its value
// until the call's statement ends, and a result nobody reads is cleared at once.
#pragma once

#include "platform/win/Variant.h"
#include "sheet_editor/export/automation/AutomationCall.h"

inline _variant_t TaroLong(long value) {
    return _variant_t((LONG)value);
}

inline _variant_t TaroReal(double value) {
    return _variant_t(value);
}

inline _variant_t TaroText(const WCHAR* text) {
    return _variant_t(text);
}

// A left-out argument.
inline _variant_t TaroOmit() {
    const VARIANT none = MissingArgument();
    return _variant_t(none);
}

inline void Discard(VARIANT result) {
    VariantClear(&result);
}

// A result as VT_I4; 0 when it holds no number.
inline LONG TaroResultLong(VARIANT result) {
    VARIANT value;
    VariantInit(&value);
    const LONG n = SUCCEEDED(VariantChangeType(&value, &result, 0, VT_I4)) ? value.lVal : 0;
    VariantClear(&result);
    return n;
}
