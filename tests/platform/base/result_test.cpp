// The result type: values, failures with their message, and no failure that reads as success.
#include "platform/base/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace oru {
namespace {

// Make returns either a heap-held int or an error through one type, and the first test reads both
// outcomes by bool, Value, Message and ToStatus. The second builds a failed result from a Status
// that reports success.
Result<std::unique_ptr<int>> Make(bool ok) {
    if (!ok) return Status::Error("no int today");
    return std::make_unique<int>(7);
}

TEST(Result, HoldsAMoveOnlyValueOrTheFailureWithItsMessage) {
    auto made = Make(true);
    ASSERT_TRUE(made);
    std::unique_ptr<int> taken = std::move(made.Value());
    EXPECT_EQ(*taken, 7);
    EXPECT_TRUE(made.ToStatus().Ok());

    auto failed = Make(false);
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Message(), "no int today");
    const Status status = failed.ToStatus();
    EXPECT_FALSE(status);
    EXPECT_EQ(status.Message(), "no int today");
}

TEST(Result, ASuccessfulStatusGivenAsTheErrorStillFails) {
    // There is no message to carry over here, so the result has to supply its own text.
    const Result<int> result = Status();
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Message(), "unknown error");
}

}  // namespace
}  // namespace oru
