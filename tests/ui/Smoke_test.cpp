/*
 * A test that always passes, showing only that the UI test program runs.
 */
#include <gtest/gtest.h>
TEST(UiSmoke, Runs) { SUCCEED(); }
