// Which build of the model a program holds (see BuildGuard.cpp).
#pragma once

extern "C" {
extern const int qm_model_build_guard;
#if QM_MODEL_FIGURE
extern const int qm_model_figure_build;
#else
extern const int qm_model_sheet_build;
#endif
}

// Placed once in an object, pulls this build's guard into every program that links that object.
#if QM_MODEL_FIGURE
#define QM_MODEL_BUILD_ANCHOR                                                                                \
    __attribute__((used)) static const int* const qm_model_build_anchor = &qm_model_figure_build;
#else
#define QM_MODEL_BUILD_ANCHOR                                                                                \
    __attribute__((used)) static const int* const qm_model_build_anchor = &qm_model_sheet_build;
#endif

// 1 in the sheet editor's build, 2 in the figure editor's.
inline int ModelBuild() {
#if QM_MODEL_FIGURE
    return qm_model_figure_build;
#else
    return qm_model_sheet_build;
#endif
}
