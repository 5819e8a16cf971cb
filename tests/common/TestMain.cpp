// Test entry point: a QCoreApplication (or QApplication for window tests)
// exists for the whole run so that QProcess, timers and event loops work.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#ifdef VEXLOR_TESTS_WITH_WIDGETS
#include <QApplication>
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // What the program keeps in the user's cache folder (the encoder lists)
    // goes to a folder of this run, not into the home folder.
    QTemporaryDir cache;
    if (cache.isValid())
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
#ifdef VEXLOR_TESTS_WITH_WIDGETS
    // Window tests always run on the offscreen platform, also when CTest
    // lists them without the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
