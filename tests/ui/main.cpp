// Runs the window tests headless: the platform must be chosen before QApplication exists.
#include "../support/OffscreenScreen.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    UseOffscreenScreen();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
