// Copying a handle's matrix to another handle's place, with its orientation transforms.
#include "editor/MatrixCopy.h"

#include <utility>

namespace {

// 0..3 for any n, negative ones included.
int Mod4(int n) { return ((n % 4) + 4) % 4; }

}  // namespace

void MirrorMatrix(TRuleMatrix& m) {
    for (auto& row : m.Cells) {
        std::swap(row[0], row[3]);
        std::swap(row[1], row[2]);
    }
}

void TransposeMatrix(TRuleMatrix& m) {
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(m.Cells[r][c], m.Cells[c][r]);
}

void CyclicShift(const TRuleMatrix& m, TRuleMatrix& result, int colShift, int rowShift) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) result.Cells[r][c] = m.Cells[Mod4(r - rowShift)][Mod4(c - colShift)];
}

void ShiftMatrix(TRuleMatrix& m, int colShift, int rowShift) {
    TRuleMatrix shifted;
    CyclicShift(m, shifted, colShift, rowShift);
    m = shifted;
}

void CopyHandleMatrix(TLevelRules& level, TRuleMatrix& scratch, int sourceGroup, int sourcePlace,
                      int targetGroup, int targetPlace) {
    scratch = level[HandleOf(sourceGroup, sourcePlace)];
    // Into the normal form, as a left handle holds it: a bottom matrix is transposed first.
    if (sourceGroup == 3 || sourceGroup == 4) TransposeMatrix(scratch);
    if (sourceGroup == 2 || sourceGroup == 4) MirrorMatrix(scratch);
    // The source's own line to row 1, then row 1 to the target's line.
    ShiftMatrix(scratch, 0, 1 - sourcePlace);
    ShiftMatrix(scratch, 0, targetPlace - 1);
    // Back out of the normal form for the target's side: a bottom matrix is mirrored first.
    if (targetGroup == 2 || targetGroup == 4) MirrorMatrix(scratch);
    if (targetGroup == 3 || targetGroup == 4) TransposeMatrix(scratch);
    level[HandleOf(targetGroup, targetPlace)] = scratch;
}
