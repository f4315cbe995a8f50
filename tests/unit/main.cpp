#include <QApplication>

#include "OffscreenQuiet.h"
#include <gtest/gtest.h>

// Widget tests need an application object; they run on the offscreen platform.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nerith::test::quietOffscreenPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
