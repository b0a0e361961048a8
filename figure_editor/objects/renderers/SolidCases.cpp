// The rows of the case-drawn solids, one per case, as the drawings name them.
#include "figure_editor/objects/renderers/SolidCases.h"

namespace {

// Holds the constant rows that decide, for each case of a solid, which points make its silhouette
// and which inner edges go to each of two pens. A case function such as
// CSolidRenderer::CuboidCaseOf returns an index into a table, so the rows must stay in the order
// of the matching enum. DrawCase then looks each SolidVertex up in the points that SolidPoints
// computed, so a row holds no coordinates. In each row the closed outline and the two chain groups
// together name every edge of the solid once; an edited row must still do so, or an edge is lost
// or drawn twice.
constexpr SolidVertex A = kVA, A1 = kVA1, A2 = kVA2, AC = kVAC, AE = kVAE, AF = kVAF, B = kVB, C = kVC,
                      E = kVE, F = kVF, BL = kVBL, BR = kVBR, BTL = kVBTL, BTR = kVBTR, BBR = kVBBR, D = kVD,
                      FTL = kVFTL, FTR = kVFTR, FBR = kVFBR, FBL = kVFBL;

} // namespace

// Pen 1 draws the three edges meeting at one corner X (from P, from Q, on to R: the chains
// P–X and Q–X–R), pen 2 the three meeting at the opposite corner Y.
const SolidCase kCuboidCases[kCuboidCaseCount] = {
    {"D above the top, FBR outside",
     {D, BBR, FBR, FTR, FTL, BTL},
     {{BBR, BTR}, {FTR, BTR, BTL}},
     {{D, FBL}, {FBR, FBL, FTL}},
     {}},
    {"D above the top, FBR inside",
     {D, BBR, BTR, FTR, FTL, FBL},
     {{D, BTL}, {BTR, BTL, FTL}},
     {{BBR, FBR}, {FTR, FBR, FBL}},
     {}},
    {"D beside the box, outside",
     {BTL, BTR, FTR, FBR, FBL, D},
     {{BTL, FTL}, {FTR, FTL, FBL}},
     {{BTR, BBR}, {FBR, BBR, D}},
     {}},
    {"D beside the box, inside",
     {BTL, BTR, BBR, FBR, FBL, FTL},
     {{BTR, FTR}, {FBR, FTR, FTL}},
     {{BTL, D}, {BBR, D, FBL}},
     {}},
    {"D below the bottom, BTL outside",
     {FTR, FBR, BBR, D, BTL, FTL},
     {{FBR, FBL}, {D, FBL, FTL}},
     {{FTR, BTR}, {BBR, BTR, BTL}},
     {}},
    {"D below the bottom, BTL inside",
     {FTR, BTR, BBR, D, FBL, FTL},
     {{FTR, FBR}, {BBR, FBR, FBL}},
     {{BTR, BTL}, {D, BTL, FTL}},
     {}},
};

// The solid has six edges. A triangular outline gives three of them and the chains meet at the
// fourth point, as in row "1", where B lies within A, BR, BL and has its three edges in the second
// group. An outline of four points gives four edges and leaves its two diagonals, one for each
// pen, as in "3, f = 0" with A–BR and B–BL.
const SolidCase kTriangularPyramidCases[kTriPyramidCaseCount] = {
    {"1", {A, BR, BL}, {}, {{A, B}, {BL, B, BR}}, {}},
    {"2", {B, BR, BL}, {{B, A}, {BL, A, BR}}, {}, {}},
    {"3, f = 0", {A, B, BR, BL}, {{A, BR}}, {{B, BL}}, {}},
    {"3, f = 1", {A, BR, BL, B}, {{A, BL}}, {{B, BR}}, {}},
    {"4, s = 0", {A, BR, B, BL}, {{BL, BR}}, {{A, B}}, {}},
    {"4, s = 1", {A, B, BL}, {{A, BR}, {BL, BR, B}}, {}, {}},
    {"4, s = 2", {A, BR, B}, {{A, BL}, {BR, BL, B}}, {}, {}},
};

// Nine edges: each outline has five of the six points and so gives five edges. The point left out
// has its three edges in one group, and the last edge stands alone in the other. In row "1" the
// point is B, with A–B and BL–B–BR in the second group, while A2–A1 closes the top in the first.
const SolidCase kTriangularPrismCases[kTriPrismCaseCount] = {
    {"1", {A, A1, BR, BL, A2}, {{A2, A1}}, {{A, B}, {BL, B, BR}}, {}},
    {"2", {B, BR, A1, A2, BL}, {{B, A}, {A2, A, A1}}, {{BR, BL}}, {}},
    {"3a, f = 0", {B, BR, A1, A2, A}, {{A, A1}}, {{B, BL}, {BR, BL, A2}}, {}},
    {"3a, f = 1", {B, A, A1, A2, BL}, {{A, A2}}, {{B, BR}, {BL, BR, A1}}, {}},
    {"3b, f = 0", {B, BR, BL, A2, A}, {{A, A1}, {BR, A1, A2}}, {{B, BL}}, {}},
    {"3b, f = 1", {B, A, A1, BR, BL}, {{A, A2}, {BL, A2, A1}}, {{B, BR}}, {}},
    {"4, s = 0", {B, BL, A2, A1, BR}, {{BL, BR}}, {{B, A}, {A2, A, A1}}, {}},
    {"4, s = 1", {B, BL, A2, A1, A}, {{B, BR}, {BL, BR, A1}}, {{A, A2}}, {}},
    {"4, s = 2", {B, A, A2, A1, BR}, {{B, BL}, {BR, BL, A2}}, {{A, A1}}, {}},
};

// "Beyond": the apex (X) or the back-left vertex (Y, Z1) lies right of the box.
const SolidCase kSquarePyramidCases[kSqPyramidCaseCount] = {
    {"X, r < A.x", {A, C, E, F}, {{A, B}, {F, B, C}}, {{A, E}}, {}},
    {"X", {A, C, E, F}, {{A, E}}, {{A, B}, {F, B, C}}, {}},
    {"Y", {B, C, E, F}, {{B, A, E}, {C, A, F}}, {}, {}},
    {"Y, r < B.x", {B, C, E, F}, {}, {{B, A, E}, {C, A, F}}, {}},
    {"Z1, f = 0, r < B.x", {C, B, F, E, A}, {{E, C}}, {{B, A, F}}, {}},
    {"Z1, f = 0", {B, C, E, F, A}, {{E, A, C}}, {{B, F}}, {}},
    {"Z1, f = 1, r < B.x", {B, A, F, E, C}, {{B, F}}, {{C, A, E}}, {}},
    {"Z1, f = 1", {B, C, A, E, F}, {{B, A, F}}, {{C, E}}, {}},
    {"Z2, s = 0", {A, B, F, E}, {{A, C}, {B, C, E}}, {{A, F}}, {}},
    {"Z2, s = 1", {A, B, F, E, C}, {{F, A, E}}, {{B, C}}, {}},
    {"Z2, s = 2", {A, B, F, E}, {{A, F}}, {{B, C}, {A, C, E}}, {}},
    {"Z2, s = 3", {A, B, F, E, C}, {{B, C}}, {{F, A, E}}, {}},
    {"Z3, s = 0", {A, E, C, B, F}, {{F, E}}, {{C, A, B}}, {}},
    {"Z3, s = 1", {A, B, C, E}, {{A, C}}, {{A, F}, {B, F, E}}, {}},
    {"Z3, s = 2", {A, B, C, E}, {{A, F}, {B, F, E}}, {{A, C}}, {}},
    {"Z3, s = 3", {A, C, B, F}, {{A, E}, {F, E, C}}, {{A, B}}, {}},
    {"Z3, s = 4", {A, E, C, B, F}, {{C, A, B}}, {{F, E}}, {}},
    {"Z3, s = 5", {A, C, B, F}, {{A, B}}, {{A, E}, {F, E, C}}, {}},
};

// Twelve edges: six in the outline and three at each of two opposite corners, one corner for each
// pen. Row "II, inside" is the only one that fills the extra extent places: its corners B and AE
// are not in the outline, yet the extent has to cover them.
const SolidCase kQuadPrismCases[kQuadPrismCaseCount] = {
    {"I, outside", {B, C, E, AE, AF, A}, {{C, AC}, {AE, AC, A}}, {{B, F}, {E, F, AF}}, {}},
    {"I, inside", {B, C, AC, AE, AF, F}, {{B, A}, {AC, A, AF}}, {{F, E}, {C, E, AE}}, {}},
    {"II, outside", {A, AC, AE, E, F, B}, {{AE, AF}, {A, AF, F}}, {{B, C}, {AC, C, E}}, {}},
    {"II, inside", {A, AC, C, E, F, AF}, {{AF, AE, AC}, {AE, E}}, {{A, B, C}, {F, B}}, {B, AE}},
    {"III, outside", {AE, E, C, B, A, AF}, {{AF, F}, {E, F, B}}, {{C, AC}, {AE, AC, A}}, {}},
    {"III, inside", {AE, AC, C, B, F, AF}, {{AE, E}, {C, E, F}}, {{A, B}, {AC, A, AF}}, {}},
};
