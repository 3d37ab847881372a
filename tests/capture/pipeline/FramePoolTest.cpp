/*
 * Tests CFramePool, whose Acquire hands out FrameWorkItemPtr items that go back to the pool when
 * released. A returned item comes back at the same address with the same image buffer but reset
 * fields. Items released on another thread are handed out again. An item made with make_unique has
 * a deleter with no pool.
 */
#include "capture/pipeline/FramePool.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

TEST(FramePool, ItemComesBackWithItsImageBufferAndFreshFields) {
    CFramePool pool;
    FrameWorkItemPtr item = pool.Acquire();
    item->image.create(48, 64, CV_8UC3);
    item->cameraIndex = 5;
    item->cameraCount = 6;
    item->final = true;
    const FrameWorkItem* first = item.get();
    const uchar* buffer = item->image.data;
    // Releasing the pointer hands the item back to the pool through its deleter.
    item.reset();

    FrameWorkItemPtr again = pool.Acquire();
    // The same object and image buffer come back, so the 64 by 48 image needs no new allocation.
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->image.data, buffer);
    EXPECT_EQ(again->image.size(), cv::Size(64, 48));
    EXPECT_EQ(again->encoder, nullptr);
    EXPECT_EQ(again->cameraIndex, 0);
    EXPECT_EQ(again->cameraCount, 0);
    EXPECT_FALSE(again->final);
    // While it is in use, the pool hands out another one.
    const FrameWorkItemPtr other = pool.Acquire();
    EXPECT_NE(other.get(), again.get());
    EXPECT_TRUE(other->image.empty());
}

TEST(FramePool, ItemsEndedOnAnotherThreadAreUsedAgain) {
    CFramePool pool;
    std::vector<FrameWorkItemPtr> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(pool.Acquire());
    }
    const std::set<FrameWorkItem*> handedOut{items[0].get(), items[1].get(), items[2].get()};
    // The items are moved into the thread and cleared there, so all three are returned from
    // another thread before the join.
    std::thread consumer([moved = std::move(items)]() mutable { moved.clear(); });
    consumer.join();
    std::set<FrameWorkItem*> again;
    std::vector<FrameWorkItemPtr> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(pool.Acquire());
        again.insert(held.back().get());
    }
    // Sets compare only which items come back, not in what order.
    EXPECT_EQ(again, handedOut);
}

TEST(FramePool, ItemMadeWithoutAPoolIsDeletedAsUsual) {
    FrameWorkItemPtr item = std::make_unique<FrameWorkItem>();
    EXPECT_EQ(item.get_deleter().pool, nullptr);
}
