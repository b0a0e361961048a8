// The sheet editor's and the figure editor's builds of the model hold the same classes, laid out
// differently: one program must never link both. Each build defines the same strong symbol here,
// and the node base pulls this object in, so a program that holds both fails to link.
#include "model/edit/BuildGuard.h"

extern "C" {
const int qm_model_build_guard = QM_MODEL_FIGURE ? 2 : 1;
#if QM_MODEL_FIGURE
const int qm_model_figure_build = 2;
#else
const int qm_model_sheet_build = 1;
#endif
}
