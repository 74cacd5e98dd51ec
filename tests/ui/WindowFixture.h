// A main window built in a scratch working folder, with waits counted instead of
// spent and message boxes answered by the test.
#pragma once

#include "game/MainForm.h"
#include "pieces/Rotators.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

// What the window last flushed: the screen's picture of it, with no event run to bring
// it up to date.
inline QImage Shown(TGWin& w) { return w.screen()->grabWindow(w.winId()).toImage(); }

// The board panel's part of it.
inline QImage ShownPanel(TGWin& w) {
    const QPoint origin = w.Panel1->mapTo(&w, QPoint(0, 0));
    return Shown(w).copy(QRect(origin, w.Panel1->size())).convertToFormat(QImage::Format_RGB32);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FOldDir = std::filesystem::current_path();
        std::filesystem::current_path(FDir.path().toStdString());
        PrepareFolder();
        SetDelayHook([this](int ms) { Waits.push_back(ms); });
        SetDialogHook([this](TDialogKind kind, const QString& text) {
            Boxes.push_back({kind, text});
            return TDialogAnswer::Ok;
        });
        TurnOffset = 0;
        Win = MakeWindow();
        QApplication::processEvents();
    }

    void TearDown() override {
        Win.reset();
        SetDelayHook(nullptr);
        SetDialogHook(nullptr);
        SetRandomScript(nullptr);
        TurnOffset = 0;
        std::filesystem::current_path(FOldDir);
    }

    // What the working folder holds before the window starts.
    virtual void PrepareFolder() {}
    virtual std::unique_ptr<TGWin> MakeWindow() { return std::make_unique<TGWin>(); }

    // A point of the window's client area (the design's coordinates) in the QWindow.
    QPoint At(int x, int y) const { return Win->FormSurface->mapTo(Win.get(), QPoint(x, y)); }

    void PressAt(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(Win->windowHandle(), button, {}, At(x, y));
        QApplication::processEvents();
    }

    struct Box {
        TDialogKind Kind;
        QString Text;
    };

    QTemporaryDir FDir;
    std::filesystem::path FOldDir;
    std::vector<int> Waits;
    std::vector<Box> Boxes;
    std::unique_ptr<TGWin> Win;
};
