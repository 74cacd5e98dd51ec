// Copying a handle's matrix to another handle's place: each copy is turned into the
// form that handle 1 would hold, moved along the side, and turned back for its side.
#pragma once

#include "game/Rules.h"

// The editor's side groups: 1 left, 2 right, 3 top, 4 bottom; places 1..4 along a side.
// Together they name the main window's handle at the same place.
constexpr int HandleOf(int group, int place) { return (group - 1) * 4 + place; }

// M'[r][c] = M[r][5 - c]: every row reversed.
void MirrorMatrix(TRuleMatrix& m);
// M'[r][c] = M[c][r].
void TransposeMatrix(TRuleMatrix& m);
// result[r][c] = m[r*][c*]: rows move down by rowShift and columns right by colShift,
// what leaves one edge entering at the other. Any shift, negative ones included.
void CyclicShift(const TRuleMatrix& m, TRuleMatrix& result, int colShift, int rowShift);
// m := its own cyclic shift.
void ShiftMatrix(TRuleMatrix& m, int colShift, int rowShift);

// Replaces the target handle's matrix of one level with the source handle's, moved and
// turned for the target's side and place; scratch is the work matrix. Only the target
// changes, and copying a handle onto itself changes nothing.
void CopyHandleMatrix(TLevelRules& level, TRuleMatrix& scratch, int sourceGroup, int sourcePlace,
                      int targetGroup, int targetPlace);
