/*
 * Checks that wait() blocks only between expect() and shown(), using a second thread as the
 * waiter.
 */
#include "MirvoApp/Base/FirstPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

TEST(FirstPicture, WorkWaitsForAnExpectedPictureAndNotOtherwise) {
    // Nothing expected: no wait.
    FirstPicture::wait();

    FirstPicture::expect();
    auto waiting = std::async(std::launch::async, [] { FirstPicture::wait(); });
    // A timeout proves the waiter is still blocked.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    FirstPicture::shown();
    waiting.get();
    FirstPicture::wait();
}
