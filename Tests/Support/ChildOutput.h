#pragma once

// Some suites run again in a child process (the Arabic interface, an X server of their own) and quote
// the child's output when it fails. CTest reads "[  SKIPPED ]" anywhere in a test's output as a skip,
// even when the test failed, so the child's skip lines are reworded before they are quoted: otherwise
// a failing child run would be reported as skipped.

#include <string>

namespace MirvoTest {

inline std::string quotedChildOutput(std::string output) {
    static const std::string marker = "[  SKIPPED ]";
    static const std::string reworded = "[  skipped ]";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at)) {
        output.replace(at, marker.size(), reworded);
        at += reworded.size();
    }
    return output;
}

} // namespace MirvoTest
