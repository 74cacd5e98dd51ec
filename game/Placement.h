// Where the main window opens: three quarters across and three fifths down the free space.
#pragma once

struct TWindowPlace {
    int Left;
    int Top;
};

// Integer division truncates toward zero before the multiplication, so a window 1 to 3
// pixels wider than the screen gets 0 and one 4 to 7 pixels wider gets -3.
constexpr TWindowPlace PlaceWindow(int screenWidth, int screenHeight, int outerWidth, int outerHeight) {
    return {((screenWidth - outerWidth) / 4) * 3, ((screenHeight - outerHeight) / 5) * 3};
}
