// CDC::FromHandle over the system's device contexts: a borrowed context and its wrapper, and
// wrappers as few as the contexts that the system hands out, however many times the replay
// borrows one (a released context of the system's cache still counts as a context).
#include <gtest/gtest.h>

#include <set>

#include "platform/framework/cdc.h"
#include "tests/windows/test_windows.h"

namespace test {
namespace {

constexpr int kBorrowings = 200;

TEST(CdcTest, BorrowedContextsShareAsFewWrappersAsThereAreContexts) {
    TestWindows windows;
    std::set<HDC> contexts;
    std::set<CDC*> wrappers;
    for (int i = 0; i < kBorrowings; ++i) {
        HDC const dc = GetDC(windows.top());
        CDC* const wrapper = CDC::FromHandle(dc);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetSafeHdc(), dc);
        EXPECT_EQ(CDC::FromHandle(dc), wrapper);
        contexts.insert(dc);
        wrappers.insert(wrapper);
        ReleaseDC(windows.top(), dc);
    }
    EXPECT_EQ(wrappers.size(), contexts.size());
    EXPECT_LT(contexts.size(), std::size_t{kBorrowings});
}

TEST(CdcTest, NoWrapperForWhatIsNoContext) {
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    TestWindows windows;
    EXPECT_EQ(CDC::FromHandle(reinterpret_cast<HDC>(windows.top())), nullptr);
}

}  // namespace
}  // namespace test
