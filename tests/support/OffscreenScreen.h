// Headless runs get one screen the size of the design's desktop, so the main window
// opens on it whole and screen positions under it lead back to its controls.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QSaveFile>
#include <QtGlobal>

// Call before QApplication exists. Leaves any platform other than plain "offscreen" alone.
inline void UseOffscreenScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Many test processes start at once: the file is replaced whole, never seen half written.
    const QString path = QDir::temp().filePath(QStringLiteral("vortilane-offscreen-screen.json"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(R"({"screens": [{"name": "Desk", "x": 0, "y": 0, "width": 1280, "height": 1024,)"
               R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    if (file.commit()) qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}
