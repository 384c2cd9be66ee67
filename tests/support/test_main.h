#pragma once

#include <QTest>

#include <functional>

/// Runs `work` in an application that looks like Tarvex, without a display, with a throwaway home and TMPDIR.
int runInTestApplication(int argc, char *argv[], const std::function<int()> &work);

#define TARVEX_TEST_MAIN(TestClass)                                                                                    \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return runInTestApplication(argc, argv, [&] {                                                                  \
            TestClass test;                                                                                            \
            return QTest::qExec(&test, argc, argv);                                                                    \
        });                                                                                                            \
    }
