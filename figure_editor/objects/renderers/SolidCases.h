// The case tables of the solids whose hidden edges depend on where the user put the apex, the
// top face or the back corner: which points make the silhouette, which inner edges are drawn
// with the first pen and which with the second. A drawing picks one row by inside and
// side-of-line tests (SolidRenderer.cpp, PyramidsPrisms.cpp) and draws it as it stands.
#pragma once

// Every named point of the case-drawn solids. A, B: over-handles 1 and 2; BL, BR: the box's
// bottom corners; A1, A2: the triangular prism's top; C, E, F: the base parallelogram with B;
// AC, AE, AF: the quadrangular prism's top; the cuboid's back (B..) and front (F..) corners,
// with D its hidden back-bottom-left corner (over-handle 2).
enum SolidVertex : signed char {
    kNoVertex, // ends a list; zero, so that a short initialiser fills with it
    kVA,
    kVA1,
    kVA2,
    kVAC,
    kVAE,
    kVAF,
    kVB,
    kVC,
    kVE,
    kVF,
    kVBL,
    kVBR,
    kVBTL,
    kVBTR,
    kVBBR,
    kVD,
    kVFTL,
    kVFTR,
    kVFBR,
    kVFBL,
    kSolidVertexCount
};

constexpr int kMaxCaseOutline = 6;
constexpr int kMaxCaseChains = 2;
constexpr int kMaxChainPoints = 3;

// One row. An outline lists its distinct points and is closed back to the first; a chain
// P–Q–R stands for the lines P–Q and Q–R. The first edges are the visible ones (the cuboid's
// and the quadrangular prism's pen 1), the second the dotted ones (pen 2). Unused places hold
// kNoVertex.
struct SolidCase {
    const char* name;
    SolidVertex outline[kMaxCaseOutline];
    SolidVertex first[kMaxCaseChains][kMaxChainPoints];
    SolidVertex second[kMaxCaseChains][kMaxChainPoints];
    SolidVertex alsoInExtent[2]; // points beyond the outline that the extent covers
};

// Rows in the order the drawing refers to them.
enum CuboidCase {
    kCuboidAboveOutside,
    kCuboidAboveInside,
    kCuboidBesideOutside,
    kCuboidBesideInside,
    kCuboidBelowOutside,
    kCuboidBelowInside,
    kCuboidCaseCount
};
enum TriangularPyramidCase {
    kTriPyramidBackInside,
    kTriPyramidApexInside,
    kTriPyramidSide0,
    kTriPyramidSide1,
    kTriPyramidFront0,
    kTriPyramidFront1,
    kTriPyramidFront2,
    kTriPyramidCaseCount
};
enum TriangularPrismCase {
    kTriPrismBackInside,
    kTriPrismApexInside,
    kTriPrism3a0,
    kTriPrism3a1,
    kTriPrism3b0,
    kTriPrism3b1,
    kTriPrismFront0,
    kTriPrismFront1,
    kTriPrismFront2,
    kTriPrismCaseCount
};
enum SquarePyramidCase {
    kSqPyramidXBeyond,
    kSqPyramidX,
    kSqPyramidY,
    kSqPyramidYBeyond,
    kSqPyramidZ1f0Beyond,
    kSqPyramidZ1f0,
    kSqPyramidZ1f1Beyond,
    kSqPyramidZ1f1,
    kSqPyramidZ2s0,
    kSqPyramidZ2s1,
    kSqPyramidZ2s2,
    kSqPyramidZ2s3,
    kSqPyramidZ3s0,
    kSqPyramidZ3s1,
    kSqPyramidZ3s2,
    kSqPyramidZ3s3,
    kSqPyramidZ3s4,
    kSqPyramidZ3s5,
    kSqPyramidCaseCount
};
enum QuadPrismCase {
    kQuadPrismIOutside,
    kQuadPrismIInside,
    kQuadPrismIIOutside,
    kQuadPrismIIInside,
    kQuadPrismIIIOutside,
    kQuadPrismIIIInside,
    kQuadPrismCaseCount
};

extern const SolidCase kCuboidCases[kCuboidCaseCount];
extern const SolidCase kTriangularPyramidCases[kTriPyramidCaseCount];
extern const SolidCase kTriangularPrismCases[kTriPrismCaseCount];
extern const SolidCase kSquarePyramidCases[kSqPyramidCaseCount];
extern const SolidCase kQuadPrismCases[kQuadPrismCaseCount];
