#pragma once

#include <QTest>

#include <functional>

enum class Platform {
    /// Qt's offscreen platform: no display is needed, but no window has the focus as on a display.
    Offscreen,
    /// A virtual X display of the test's own, where the focus moves as it does at the desk.
    VirtualX,
};

/// Runs `work` in an application that looks like Tarvex, on `platform`, with a throwaway home and TMPDIR.
int runInTestApplication(int argc, char *argv[], Platform platform, const std::function<int()> &work);

#define TARVEX_TEST_MAIN_ON(TestClass, platform)                                                                       \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return runInTestApplication(argc, argv, platform, [&] {                                                        \
            TestClass test;                                                                                            \
            return QTest::qExec(&test, argc, argv);                                                                    \
        });                                                                                                            \
    }

#define TARVEX_TEST_MAIN(TestClass) TARVEX_TEST_MAIN_ON(TestClass, Platform::Offscreen)
