#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Qt switches the C library to the user's locale at start-up; the core must give the same results
// under a locale whose decimal mark is a comma, so CTest runs the core tests a second time that way.
int main(int argc, char** argv) {
    // CTest hands the test environment over as "--mirvo-env=NAME=VALUE" arguments.
    constexpr std::string_view envOption = "--mirvo-env=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.substr(0, envOption.size()) == envOption) {
            const std::string assignment(arg.substr(envOption.size()));
            if (const auto eq = assignment.find('='); eq != std::string::npos) {
                setenv(assignment.substr(0, eq).c_str(), assignment.substr(eq + 1).c_str(), 1);
            }
        }
    }
    if (const char* name = std::getenv("MIRVO_TEST_C_LOCALE"); name && *name) {
        if (!std::setlocale(LC_ALL, name)) {
            std::fprintf(stderr, "cannot switch the C library to the locale %s\n", name);
            return 2;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
