// Lengths of the model are in 0.01 mm; one point is 2540 / 72 of them. These are the
// conversions to and from points and the texts in which lengths are written and read.
#pragma once

#include "model/core/StringW.h"
#include "platform/afx/String.h"

// MulDiv(points, 2540, 72) + MulDiv(tenths, 254, 72): (10, 5) is 371.
int PointsToUnits(int points, int tenths);
// Whole points and a fraction of 0 or 5 (a half point), rounded to the nearest half.
void UnitsToHalfPoints(int length, int& points, int& fraction);
// Whole points and tenths of a point, truncated; returns the tenths.
int UnitsToPointsTenths(int length, int& points, int& tenths);
// "10pt", "10.5pt", "-10.5pt".
void FormatPoints(int length, CStringW& out);
// "10" or "10.5", for the font-size controls.
void FormatPointsText(int length, CString& out);
// "25mm", "2.5mm", "10pt", "10.5pt" to 0.01 mm, held to the sheet's bounds (kMaxSheetLength);
// 0 for anything else.
int ParseLength(const CStringW& text);
// A font-size text ("10", "10.5") to 0.01 mm; any fraction counts as half a point.
int ParsePointsText(const CString& text);
// A plain decimal text to a double.
double ParseDecimalText(const CString& text);

// No length of a sheet comes near 100 m, nor a coordinate of its scrolled document near 10 km:
// lengths and coordinates from outside are held to these, so that the layout's sums, doubles
// and scalings stay within int.
const int kMaxSheetLength = 10000000;
const int kMaxSheetCoordinate = 1000000000;
inline bool IsSaneLength(long long v) {
    return v >= -kMaxSheetLength && v <= kMaxSheetLength;
}
inline bool IsSaneCoordinate(long long v) {
    return v >= -kMaxSheetCoordinate && v <= kMaxSheetCoordinate;
}
inline int ClampLength(long long v) {
    return v < -kMaxSheetLength ? -kMaxSheetLength : v > kMaxSheetLength ? kMaxSheetLength : (int)v;
}
inline int ClampCoordinate(long long v) {
    return v < -kMaxSheetCoordinate  ? -kMaxSheetCoordinate
           : v > kMaxSheetCoordinate ? kMaxSheetCoordinate
                                     : (int)v;
}
