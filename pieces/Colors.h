// The program's palette, as $00BBGGRR values.
#pragma once

#include "platform/Canvas.h"

// Needle base colours, indexed by the compass's colour index (1 or 2); slot 0 is unused.
inline constexpr TColor NorthBaseColors[3] = {0, 0x0B994F, 0x047B55};
inline constexpr TColor SouthBaseColors[3] = {0, 0x34038F, 0x071274};

// Handles pressed and at rest.
inline constexpr TColor clHandlePenActive = 0xDDFFFF;
inline constexpr TColor clHandleBrushRight = 0x729C7E;
inline constexpr TColor clHandleBrushLeft = 0x7283A7;
inline constexpr TColor clHandlePen = 0x2C3A56;
inline constexpr TColor clHandleBrush = 0xB6B8C0;

// Indicator bars and the board's solved and unsolved colours.
inline constexpr TColor clIndicatorBrush = 0x00D2E4EA;
inline constexpr TColor clIndicatorPen = 0x0096BFCD;
inline constexpr TColor clBoardNormal = 0x00D7D8D1;

// Editor: matrix cells and panels.
inline constexpr TColor clCellZero = 0x00C9E3E9;
inline constexpr TColor clCellPositive = 0x00B0DCAD;
inline constexpr TColor clCellNegative = 0x00B0ADDC;
inline constexpr TColor clMatrixPanel = 0x0092A9A3;
inline constexpr TColor clMatrixPanelDrag = 0x00C9DBDC;
inline constexpr TColor clMatrixPanelTarget = 0x00B8C8B7;

// Editor: side group panels.
inline constexpr TColor clGroupPanel = 0x007E9688;
inline constexpr TColor clGroupPanelTarget = 0x00B8C8B7;
inline constexpr TColor clGroupPanelDrag = 0x00C9DBDC;
