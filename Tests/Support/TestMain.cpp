#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

// Qt switches the C library to the user's locale at start-up; the core must give the same results
// under a locale whose decimal mark is a comma, so CTest runs the core tests a second time that way.
int main(int argc, char** argv) {
    if (const char* name = std::getenv("MIRVO_TEST_C_LOCALE"); name && *name) {
        if (!std::setlocale(LC_ALL, name)) {
            std::fprintf(stderr, "cannot switch the C library to the locale %s\n", name);
            return 2;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
